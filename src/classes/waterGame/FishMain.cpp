/*
 * Moves one fish by a frame tick and lets a pointer or the remote carry it. catchBool marks a fish
 * that is held, deleBool one waiting on the trash zone and jumpBool one dropping in; the boss
 * reads and sets some of these too. Death has no flag: it is read from the hidden "mc" picture,
 * and the same tick then sinks the fish. A release and a remote put-down both end in onLetGo,
 * where the trash zone is tested.
 */
#include "classes/waterGame/FishMain.hpp"

#include <algorithm>
#include <cmath>

#include "classes/waterGame/GoodsMain.hpp"
#include "classes/waterGame/TankDrag.hpp"
#include "runtime/Runtime.hpp"

namespace classes::waterGame {

namespace {
rt::Runtime& runtime() { return rt::Runtime::current(); }

void show(rt::DisplayObject* o, bool v) {
    if (o) o->visible = v;
}
// A null or non-clip child is passed over, because the cast then gives null.
void stopAt1(rt::DisplayObject* o) {
    if (auto* c = dynamic_cast<rt::MovieClip*>(o)) c->gotoAndStop(1);
}
} // namespace

FishMain::FishMain(rt::ClipDefPtr def) : rt::MovieClip(std::move(def)) {}

FishMain::~FishMain() {
    if (jumpBool && rt::Runtime::exists()) runtime().tweens().killOf(this);
}

void FishMain::onGetNum(int frame, int arrSet, int kinds, int goodsArrSet) {
    frameNum = frame;
    allArrSetNum = arrSet;
    kindsNum = kinds;
    toolGoodsArrSet = goodsArrSet;
}

// A fish without an "mc" child counts as alive.
bool FishMain::isDead() const {
    auto mc = childByName("mc");
    return mc && !mc->visible;
}

void FishMain::onAddFish() { onInit(); }

// The drop ends between y 200 and 600; a random 0.25 gives 300. Until onDrop calls onInit,
// jumpBool keeps the remote and the boss from taking the fish.
void FishMain::onBuyFish() {
    stopAt1(child("hungry_mc"));
    show(child("hungry_mc"), false);
    show(child("ball_mc"), false);
    show(child("dead_mc"), false);
    jumpBool = true;
    runtime().tweens().to(self(), rt::TweenProp::Y, runtime().random() * 400 + 200, 1.0, rt::Ease::QuadOut, this,
                          [this] { onDrop(); });
}

void FishMain::onDrop() { onInit(); }

void FishMain::onNewPoint() {
    pointX = unsigned(std::floor(runtime().random() * masX));
    // A random 0.5 gives 150 + 225 = 375. masY must stay above topY, as the unsigned subtraction
    // would wrap.
    pointY = topY + unsigned(std::floor(runtime().random() * (masY - topY)));
}

void FishMain::onInit() {
    onNewPoint();
    catchBool = deleBool = jumpBool = false;
    stopAt1(child("hungry_mc"));
    show(child("hungry_mc"), false);
    show(child("ball_mc"), false);
    show(child("dead_mc"), false);
    onAddEvent(true);
}

void FishMain::onSwim(bool attach) {
    if (attach) on(rt::ev::ENTER_FRAME, this, &FishMain::onFishMoveEvent);
    else off(rt::ev::ENTER_FRAME, this, &FishMain::onFishMoveEvent);
}

void FishMain::onAddEvent(bool attach) {
    // Caught by the boss, or waiting on the trash zone: no longer carried.
    if (!attach) _keyCarried = false;
    if (!attach && jumpBool) {
        // Only this fish's own drop stops: other animations (the panel) go on.
        runtime().tweens().killOf(this);
        jumpBool = false;
    }
    onSwim(attach);
    drag::listen(*this, _tankMc, attach, &FishMain::onCatchFishEvent, &FishMain::onPutFishEvent,
                 &FishMain::onMouseOutEvent);
}

// Undoes the trash wait set up in onLetGo: the flags are cleared, then the tick and listeners
// return.
void FishMain::onGetOutFish() {
    catchBool = deleBool = false;
    onAddEvent(true);
}

void FishMain::onDeleThisEvent() {
    if (jumpBool) runtime().tweens().killOf(this);
    jumpBool = false;
    if (auto mc = childAs<rt::MovieClip>("mc")) mc->stop();
    onAddEvent(false);
    drag::letGo(*this);
}

void FishMain::onFishMoveEvent(rt::Event*) {
    if (catchBool) return;
    if (!isDead()) {
        const double a = std::atan2(double(pointY) - y, double(pointX) - x);
        x += 2 * std::cos(a);
        y += 1.5 * std::sin(a);
        scaleX = std::cos(a) < 0 ? -1 : 1;
        // The margin of 10 is wider than a step of 2, so the fish can't keep stepping over its
        // target.
        if (std::fabs(x - pointX) < 10 && std::fabs(y - pointY) < 10) {
            onChangeDepth();
            onNewPoint();
        }
    } else if (y < floorY()) {
        // With the floor at 740, a fish at 733 goes to 738, then 740, and the tick after that
        // stops itself.
        y = std::min(floorY(), y + 5);
    } else {
        onSwim(false);
    }
}

// front follows the last decoration as fish move past it. In the order dead A, goods B, dead C,
// goods D, C moves to index 3 and front drops to 2, then A moves to 2, giving B, D, A, C. With no
// decoration the loop doesn't run.
void FishMain::onDeadInFront(rt::Container& tank) {
    int front = -1; // the decoration drawn in front of the others
    const auto& kids = tank.children();
    for (size_t i = 0; i < kids.size(); ++i)
        if (dynamic_cast<GoodsMain*>(kids[i].get())) front = int(i);
    // Walking down, a dead fish moved up leaves the ones below in place.
    for (int i = front - 1; i >= 0; --i) {
        auto* fish = dynamic_cast<FishMain*>(kids[size_t(i)].get());
        if (fish && fish->isDead()) tank.setChildIndex(fish, size_t(front--));
    }
}

double FishMain::floorY() const {
    auto body = childByName("dead_mc");
    if (!body) return 740;
    const rt::Rect b = body->stageBounds();
    // Leaves the body 4 above the stage's lower edge: at y 700 with the bottom 30 past the edge,
    // the result is 666.
    return std::min(740.0, y - (b.bottom() - rt::Stage::HEIGHT) - 4);
}

// The count includes the fish itself, so 1 means it overlaps no other counted child and can change
// depth without visibly jumping through one. A drawn index of 0 becomes 1, so the lowest place
// isn't chosen.
void FishMain::onChangeDepth() {
    auto* tank = parent();
    if (!tank) return;
    const rt::Rect me = stageBounds();
    int count = 0;
    for (auto& c : tank->children()) {
        if (c->y == 0) continue;
        const rt::Rect b = c->stageBounds();
        const bool apart = me.right() <= b.x || b.right() <= me.x || me.y + me.h <= b.y || b.y + b.h <= me.y;
        if (!apart) ++count;
    }
    if (y < 400 && count == 1) {
        long k = std::lround(runtime().random() * double(tank->numChildren() - 1));
        if (k == 0) k = 1;
        tank->setChildIndex(this, size_t(k));
    }
}

void FishMain::onCatchFishEvent(rt::Event*) {
    _keyCarried = false; // a finger takes over from the remote
    if (auto* tank = parent()) tank->bringToTop(this);
    runtime().stage().startDrag(this, true);
    catchBool = true;
    onSwim(false);
}

void FishMain::onPutFishEvent(rt::Event*) {
    // Only the fish whose press started the drag is let go here.
    if (!drag::carried(*this, catchBool, deleBool)) return;
    runtime().stage().stopDrag();
    onLetGo();
}

// Swimming resumes first, which also lets a dead fish sink again. On the trash zone that is then
// reversed: both flags are set and the listeners come off, until onGetOutFish restores them.
void FishMain::onLetGo() {
    drag::keepOnStage(*this);
    catchBool = false;
    onSwim(true);
    if (isDead()) dispatch("deadDrag");
    if (auto* trash = drag::trashUnder(*this)) {
        deleBool = catchBool = true;
        trash->gotoAndStop(2);
        onAddEvent(false);
        dispatch("deleBuyMc");
    }
}

// No stage drag is started here; the position changes only through onKeyMove, and _keyCarried ties
// the later moves and the put-down to this pick-up.
void FishMain::onKeyCatch() {
    if (!canBeTaken()) return;
    if (auto* tank = parent()) tank->bringToTop(this);
    catchBool = true;
    _keyCarried = true;
    onSwim(false);
}

void FishMain::onKeyMove(double dx, double dy) {
    if (!_keyCarried) return;
    x += dx;
    y += dy;
    drag::keepOnStage(*this);
}

void FishMain::onKeyPut() {
    if (!_keyCarried) return;
    _keyCarried = false;
    onLetGo();
}

// Leaving the tank ends the drag without testing the trash zone, unlike onLetGo.
void FishMain::onMouseOutEvent(rt::Event*) {
    if (!drag::carried(*this, catchBool, deleBool)) return;
    runtime().stage().stopDrag();
    drag::keepOnStage(*this);
    catchBool = false;
    if (isDead()) dispatch("deadDrag");
    onSwim(true);
}

} // namespace classes::waterGame
