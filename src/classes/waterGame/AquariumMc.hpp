#pragma once
// What every clip living in the tank layer offers (fish, decorations, and
// the boss, coins and bubbles): listening on and off, and letting go of
// everything before it is removed.
namespace classes::waterGame {

class AquariumMc {
public:
    virtual ~AquariumMc() = default;
    virtual void onAddEvent(bool attach) = 0;
    virtual void onDeleThisEvent() = 0;
};

} // namespace classes::waterGame
