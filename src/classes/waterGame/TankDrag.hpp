#pragma once
// Picking up and letting go, as fish and decorations share it: a press and a
// release on the item, the pointer leaving the tank layer, the trash zone,
// and what an item lets go of before it is removed.
#include <memory>

#include "runtime/MovieClip.hpp"

namespace classes::waterGame::drag {

// Attaches (or detaches) the item's press and release and the tank layer's
// pointer-leaving listener; `tank` remembers the layer so that detaching
// still reaches it once the item has been taken out of it.
template <class T>
void listen(T& item, std::weak_ptr<rt::DisplayObject>& tank, bool attach, void (T::*press)(rt::Event*),
            void (T::*release)(rt::Event*), void (T::*out)(rt::Event*)) {
    if (attach) {
        item.on(rt::ev::MOUSE_DOWN, &item, press);
        item.on(rt::ev::MOUSE_UP, &item, release);
        if (auto* layer = item.parent()) {
            tank = layer->weak_from_this();
            layer->on(rt::ev::ROLL_OUT, &item, out);
        }
    } else {
        item.off(rt::ev::MOUSE_DOWN, &item, press);
        item.off(rt::ev::MOUSE_UP, &item, release);
        if (auto layer = tank.lock()) layer->off(rt::ev::ROLL_OUT, &item, out);
    }
}

// The item is the one being carried: its own press started the drag, and it
// is not lying on the trash zone.
bool carried(const rt::DisplayObject& item, bool catchBool, bool deleBool);

// The screen's trash zone when the item's hit area is over it, else null.
rt::MovieClip* trashUnder(rt::MovieClip& item);

// Brings a let-go item back within the stage.
void keepOnStage(rt::DisplayObject& item);

// Before removal: the drag ends if it is this item's, its clips stop, its
// children go.
void letGo(rt::MovieClip& item);

} // namespace classes::waterGame::drag
