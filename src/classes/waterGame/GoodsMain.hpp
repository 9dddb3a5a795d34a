#pragma once
// One decoration or treasure on the floor of the tank on show: a new one
// falls to a random floor level; the child can move it anywhere on the floor
// or throw it on the trash zone. It reports its place whenever it settles. A
// treasure tapped (pressed and let go where it lay) comes to life a moment.
#include "classes/waterGame/AquariumMc.hpp"
#include "runtime/MovieClip.hpp"

namespace classes::waterGame {

class GoodsMain : public rt::MovieClip, public AquariumMc {
public:
    explicit GoodsMain(rt::ClipDefPtr def);
    ~GoodsMain() override;

    void onAddGoods(); // a restored decoration: no fall
    void onBuyGoods(); // a new one: it falls to its floor level
    void onGetNum(int frame, int arrSet, int kinds, int goodsArrSet);
    void onAddEvent(bool attach) override;
    void onGetOutFish();
    void onDeleThisEvent() override;
    void onChangeDepth();
    // A floor level: random x 68 + 680.
    static double onFloorLevel();

    void onGoodsMoveEvent(rt::Event* e = nullptr);
    void onLifeMoveEvent(rt::Event* e = nullptr);
    // A treasure's life: its clip life_mc plays, and a snail or a marble
    // moves on a little and reports its new place. Sends "treasureLife".
    void onLife();
    bool lifeMoving() const { return _lifeTicks > 0; }
    void onCatchGoodsEvent(rt::Event* e = nullptr);
    void onPutGoodsEvent(rt::Event* e = nullptr);
    void onMouseOutEvent(rt::Event* e = nullptr);

    unsigned masY = 768;
    unsigned downLine = 650;
    unsigned speedY = 5;
    unsigned backX = 750;
    double backY = 0;
    int frameNum = 15;
    int allArrSetNum = 0;
    int kindsNum = 3;
    int toolGoodsArrSet = 0;
    bool catchBool = false;
    bool deleBool = false;
    // Wholly inside the stage (a saved place, or where it was let go).
    void onKeepOnStage();
    // Carried by the remote: Enter picks it up where a press would, the
    // arrows move it, Enter sets it down as a release would.
    bool canBeTaken() const { return !deleBool && !catchBool && parent(); }
    void onKeyCatch();
    void onKeyMove(double dx, double dy);
    void onKeyPut();
    bool keyCarried() const { return _keyCarried; }

private:
    std::weak_ptr<rt::DisplayObject> _tankMc;
    bool _keyCarried = false;
    void onLetGo(); // put down where it is: on the trash zone it waits for the answer
    double _pressX = 0, _pressY = 0; // where it lay when pressed
    int _lifeTicks = 0;              // ticks of a life's move still to go
    double _lifeStep = 0;            // its x a tick
    void onLifeMove(bool attach);
    void onTaken();
    void onFall(bool attach);
    void onListen(bool attach); // press, release and the pointer leaving the tank
    void onSettle(); // step 2 of letting go: fall again or stay
};

} // namespace classes::waterGame
