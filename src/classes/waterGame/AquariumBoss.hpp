#pragma once
// The boss and its coin: when a boss falls due and in which tank, its
// waiting, hunting and leaving, the saved boss entry, and the coin it drops
// when beaten.
#include <memory>
#include <vector>

#include "runtime/MovieClip.hpp"
#include "runtime/Owner.hpp"

namespace classes::waterGame {

class WaterGameMain;

class AquariumBoss : public rt::Owner {
public:
    explicit AquariumBoss(WaterGameMain& driver) : d_(driver) {}

    // A tank for the next boss: a hungry one, else one with a living fish
    // (a random draw among them); 0 for none.
    int onGetAddBossGround();
    void onAddBoss();
    void onRestoreBoss(const rt::Json& entry);
    void onBossGetFish(rt::Event* e = nullptr);
    void onBossGetJump(rt::Event* e = nullptr);
    void onBossKillFish(rt::Event* e = nullptr);
    void onDeleBoss(rt::Event* e = nullptr);
    // The coin dropped (null without the coin's class).
    rt::DisplayObject* onAddBossGold();
    void onGetBossGoldEvent(rt::Event* e = nullptr);

    // The tank on show is taken down: with no fish left to hunt the boss
    // goes for good, else it stops listening until the tank is back.
    void onTankDown();
    void forget() { _bossMc.reset(); }
    // Coins still lying go with the tank.
    void onClearCoins();
    // The coins lying now, oldest first.
    std::vector<rt::MovieClip*> coins() const;
    bool shown() const { return _bossMc != nullptr; }

private:
    WaterGameMain& d_;
    std::shared_ptr<rt::MovieClip> _bossMc;
    std::vector<std::weak_ptr<rt::MovieClip>> _coins;
    void onListenBoss(rt::MovieClip& boss, bool attach);
};

} // namespace classes::waterGame
