#include "classes/waterGame/TankDrag.hpp"

#include <algorithm>
#include <vector>

#include "runtime/Runtime.hpp"

namespace classes::waterGame::drag {

bool carried(const rt::DisplayObject& item, bool catchBool, bool deleBool) {
    return catchBool && !deleBool && rt::Runtime::current().stage().dragged() == &item;
}

rt::MovieClip* trashUnder(rt::MovieClip& item) {
    auto* tank = item.parent();
    // The zone is a sibling of the tank layer, so it is looked up two levels above the item; an
    // item outside a tank gets null.
    auto* screen = tank ? dynamic_cast<rt::Container*>(tank->parent()) : nullptr;
    auto* trash = screen ? dynamic_cast<rt::MovieClip*>(screen->childByName("dele_mc").get()) : nullptr;
    auto hit = item.childByName("hit_mc");
    return trash && hit && hit->hitTestObject(*trash) ? trash : nullptr;
}

// Never put down outside the stage, nor across its side, where a fitted
// stage would cut it off: out of sight it could not be found or thrown away.
void keepOnStage(rt::DisplayObject& item) {
    item.x = std::clamp(item.x, 0.0, double(rt::Stage::WIDTH));
    item.y = std::clamp(item.y, 0.0, double(rt::Stage::HEIGHT));
    const rt::Rect b = item.stageBounds();
    if (b.w >= rt::Stage::WIDTH) return;
    if (b.x < 0) item.x -= b.x;
    else if (b.right() > rt::Stage::WIDTH) item.x -= b.right() - rt::Stage::WIDTH;
}

void letGo(rt::MovieClip& item) {
    auto& stage = rt::Runtime::current().stage();
    if (stage.dragged() == &item) stage.stopDrag();
    for (auto& c : std::vector<rt::ObjPtr>(item.children()))
        if (auto* m = dynamic_cast<rt::MovieClip*>(c.get())) m->stop();
    item.removeChildren();
}

} // namespace classes::waterGame::drag
