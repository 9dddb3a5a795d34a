#pragma once
// One fish in the tank on show: swims between random targets, turns the way
// it swims, now and then changes depth, can be picked up and dropped, thrown
// on the trash zone, and once dead sinks to the floor and lies there.
#include "classes/waterGame/AquariumMc.hpp"
#include "runtime/MovieClip.hpp"

namespace classes::waterGame {

class FishMain : public rt::MovieClip, public AquariumMc {
public:
    explicit FishMain(rt::ClipDefPtr def);
    ~FishMain() override;

    void onAddFish();  // a restored fish
    void onBuyFish();  // a new fish: it drops into the water first
    void onGetNum(int frame, int arrSet, int kinds, int goodsArrSet);
    void onAddEvent(bool attach) override;
    void onGetOutFish();
    void onDeleThisEvent() override;
    void onInit();
    void onChangeDepth();
    bool isDead() const; // its picture is hidden
    // Dead fish in the tank layer are drawn in front of every decoration, so
    // a child finds them to throw away.
    static void onDeadInFront(rt::Container& tank);

    void onFishMoveEvent(rt::Event* e = nullptr);
    void onCatchFishEvent(rt::Event* e = nullptr);
    void onPutFishEvent(rt::Event* e = nullptr);
    void onMouseOutEvent(rt::Event* e = nullptr);
    void onSwim(bool attach); // the swim tick alone
    // Carried by the remote: Enter picks the fish up where a press would,
    // the arrows move it, Enter sets it down as a release would.
    bool canBeTaken() const { return !jumpBool && !deleBool && !catchBool && mouseEnabled && parent(); }
    void onKeyCatch();
    void onKeyMove(double dx, double dy);
    void onKeyPut();
    bool keyCarried() const { return _keyCarried; }

    unsigned masX = 1024, masY = 600;
    // Swim targets stay under the top bar's buttons and gold counter, so a
    // fish (and the boss chasing it) never sits under a child's finger there.
    static constexpr unsigned topY = 150;
    // Where a dead fish lies: its whole body on screen, at most 740.
    double floorY() const;
    unsigned pointX = 0, pointY = 0;
    int frameNum = 1;
    int allArrSetNum = 0;
    int kindsNum = 1;
    int toolGoodsArrSet = 0;
    bool catchBool = false;
    bool deleBool = false;
    bool jumpBool = false;

private:
    std::weak_ptr<rt::DisplayObject> _tankMc; // the tank layer the pointer-leaving listener is on
    bool _keyCarried = false;
    void onLetGo(); // put down where it is: on the trash zone it waits for the answer
    void onNewPoint();
    void onDrop(); // the drop-in ended
    rt::DisplayObject* child(const char* n) const { return childByName(n).get(); }
};

} // namespace classes::waterGame
