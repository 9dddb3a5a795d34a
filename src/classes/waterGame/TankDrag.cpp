/*
 * Holds the checks and the clean-up that fish and decorations share when they are dragged, dropped
 * on the trash zone or removed.
 */
#include "classes/waterGame/TankDrag.hpp"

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

void letGo(rt::MovieClip& item) {
    auto& stage = rt::Runtime::current().stage();
    if (stage.dragged() == &item) stage.stopDrag();
    for (auto& c : std::vector<rt::ObjPtr>(item.children()))
        if (auto* m = dynamic_cast<rt::MovieClip*>(c.get())) m->stop();
    item.removeChildren();
}

} // namespace classes::waterGame::drag
