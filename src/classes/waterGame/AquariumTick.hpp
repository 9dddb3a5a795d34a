#pragma once
// The aquarium's tick: hunger on the fish and the thumbnails, the boss
// falling due and starting to wait, and the bubbles.
#include "runtime/MovieClip.hpp"
#include "runtime/Owner.hpp"

namespace classes::waterGame {

class WaterGameMain;

class AquariumTick : public rt::Owner {
public:
    explicit AquariumTick(WaterGameMain& driver) : d_(driver) {}

    void listen();
    void onGameEvent(rt::Event* e = nullptr);

private:
    WaterGameMain& d_;
};

} // namespace classes::waterGame
