#pragma once
// The boss fish: waits 250 ticks, comes out and hunts the first living fish
// of the tank, holds what it catches for ten seconds (then the fish dies),
// loses a life a tap, lets go and jumps away every fifth tap, and on the
// fiftieth is beaten and leaves; it leaves too when no fish is left to hunt.
#include <memory>

#include "classes/tool/PlayToFrame.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "classes/waterGame/AquariumMc.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Timer.hpp"

namespace classes::waterGame {

class FishMain;

class BossMain : public rt::MovieClip, public AquariumMc {
public:
    explicit BossMain(rt::ClipDefPtr def);
    ~BossMain() override;

    void onGetNum(int frame);
    void onAddBoosWait();
    void onAddBossOut();
    void onAddEvent(bool attach) override;
    void onDeleThisEvent() override;
    void onDeleBoss();
    void onInit();
    void onFindFish();
    void onBossJump();

    void onBossMoveEvent(rt::Event* e = nullptr);
    void onBitBossEvent(rt::Event* e = nullptr);
    void onFishDeadEvent(rt::Event* e = nullptr);

    FishMain* getFish() const;
    // The lowest the top bar's buttons and gold counter reach: the boss's
    // body and life bar stay below it, so a fight never puts those buttons
    // under a child's tapping finger.
    static constexpr double barBottom = 130;
    // y, or as much lower as keeps the boss below the top bar.
    double underBar(double wantY) const;

    unsigned setTime = 250;
    int lifeNum = 50;
    int frameNum = 2;
    unsigned comeOutTime = 0;
    bool catchBool = false;
    bool jumpBool = false;
    std::weak_ptr<FishMain> getFishMc;
    tool::PlayToFrame toFrame;
    tool::SoundsHandler toSound;
    tool::SoundsHandler toVoice; // coming out, it tells the child to tap it
    std::unique_ptr<rt::Timer> eatTimer;

private:
    bool _released = false;
    bool _ticking = false;
    void onTick(bool attach);
    void onLetGo(); // a fifth tap: the held fish gets its input back
    void onBitMovie();
    void onShowLife();
    rt::MovieClip* body() const;
};

// The coin a beaten boss drops: it falls to the floor and is tapped for gold.
class GoldMain : public rt::MovieClip, public AquariumMc {
public:
    explicit GoldMain(rt::ClipDefPtr def);
    void onAddEvent(bool attach) override;
    void onDeleThisEvent() override;
    void onGoldMoveEvent(rt::Event* e = nullptr);
    void onGoldClickEvent(rt::Event* e = nullptr);
    unsigned downLine = 700;
    unsigned speedY = 6;
};

// A bubble rising through the water; it takes no taps.
class BallMain : public rt::MovieClip, public AquariumMc {
public:
    explicit BallMain(rt::ClipDefPtr def);
    void onAddEvent(bool attach) override;
    void onDeleThisEvent() override;
    void onStart(); // picks its look, stops, starts rising
    void onBallMoveEvent(rt::Event* e = nullptr);
    unsigned speedY = 3;
    int frameNum = 1;
};

} // namespace classes::waterGame
