#pragma once
// The aquarium's shop: a tap on an item slot buys (a window that counts
// copies against the gold held) or places what is owned (a fish, a
// decoration, food), and the windows that say why not.
#include <memory>
#include <string>

#include "runtime/MovieClip.hpp"
#include "runtime/Owner.hpp"

namespace classes::waterGame {

class WaterGameMain;
class WaterGameWindowMain;

class AquariumShop : public rt::Owner {
public:
    explicit AquariumShop(WaterGameMain& driver) : d_(driver) {}

    void listen();
    void onGoodsClickEvent(rt::Event* e = nullptr);
    void onWindowsBuy(rt::Event* e = nullptr);
    // A window at the given label over the screen; it replaces the last.
    std::shared_ptr<WaterGameWindowMain> onOpenWindow(const std::string& label);
    // An open window goes quietly: its hold stops and it answers nothing.
    void onCloseWindow();
    // The "- n" that rises over a slot.
    void onSlotPop(rt::MovieClip& slot, const std::string& text);

    std::shared_ptr<WaterGameWindowMain> _windowMc;

private:
    WaterGameMain& d_;
};

} // namespace classes::waterGame
