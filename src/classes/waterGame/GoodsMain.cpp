/*
 * Moves one floor item between falling, lying still, being carried, creeping on after a tap, and
 * waiting on the trash zone. While catchBool is set, the fall and life handlers return without
 * moving the item. Pointer and remote pick-ups meet in onTaken, and their releases meet in
 * onLetGo, which saves, settles, then tests for trash or a tap. The record is not written here:
 * places, life and deletion go out as events for the owner.
 */
#include "classes/waterGame/GoodsMain.hpp"

#include <algorithm>
#include <cmath>

#include "classes/StaticMassageMain.hpp"
#include "classes/waterGame/AquariumItems.hpp"
#include "classes/waterGame/FishMain.hpp"
#include "classes/waterGame/TankDrag.hpp"
#include "runtime/Runtime.hpp"

namespace classes::waterGame {

namespace {
rt::Runtime& runtime() { return rt::Runtime::current(); }
} // namespace

GoodsMain::GoodsMain(rt::ClipDefPtr def) : rt::MovieClip(std::move(def)) {}
GoodsMain::~GoodsMain() = default;

// A draw of 0.5 gives 714.
double GoodsMain::onFloorLevel() { return runtime().random() * 68 + 680; }

void GoodsMain::onGetNum(int frame, int arrSet, int kinds, int goodsArrSet) {
    frameNum = frame;
    allArrSetNum = arrSet;
    kindsNum = kinds;
    toolGoodsArrSet = goodsArrSet;
}

void GoodsMain::onAddGoods() {
    catchBool = deleBool = false;
    onListen(true);
}

void GoodsMain::onListen(bool attach) {
    // The item must already be in the tank: listen() finds the layer through parent(), and without
    // one no pointer-leaving listener is attached.
    drag::listen(*this, _tankMc, attach, &GoodsMain::onCatchGoodsEvent, &GoodsMain::onPutGoodsEvent,
                 &GoodsMain::onMouseOutEvent);
}

void GoodsMain::onBuyGoods() {
    catchBool = deleBool = false;
    onAddEvent(true);
    // Drawn after the fall is attached but before a frame can run it; TankOnShow::onAddGoods reads
    // it straight after to save the landing place.
    backY = onFloorLevel();
}

void GoodsMain::onFall(bool attach) {
    if (attach) on(rt::ev::ENTER_FRAME, this, &GoodsMain::onGoodsMoveEvent);
    else off(rt::ev::ENTER_FRAME, this, &GoodsMain::onGoodsMoveEvent);
}

void GoodsMain::onAddEvent(bool attach) {
    if (!attach) _keyCarried = false;
    onFall(attach);
    if (attach) onAddGoods();
    else {
        onListen(false);
        onLifeMove(false);
        _lifeTicks = 0;
    }
}

void GoodsMain::onGetOutFish() {
    catchBool = deleBool = false;
    // backY still holds what onSettle chose before the trash test, so an item above it falls on,
    // and one already level lands and saves on the next frame.
    onAddEvent(true);
}

void GoodsMain::onDeleThisEvent() {
    onAddEvent(false);
    drag::letGo(*this);
}

namespace {
// A move a tap sets off: how far, in how many ticks.
constexpr double kCreep = 36, kRoll = 64;
constexpr int kCreepTicks = 48, kRollTicks = 32;
// A press and release this close together, with the item where it lay, is a tap.
constexpr double kTapSlop = 8;
} // namespace

void GoodsMain::onLife() {
    const ItemLife life = items::lifeOf(frameNum);
    if (life == ItemLife::None) return;
    if (auto mc = childAs<rt::MovieClip>("life_mc")) mc->gotoAndPlay(2);
    if (life == ItemLife::Creep || life == ItemLife::Roll) {
        const double far = life == ItemLife::Creep ? kCreep : kRoll;
        // The snail goes the way it faces and turns at a side; the marble
        // rolls toward the wider water.
        double dir = life == ItemLife::Creep ? (scaleX < 0 ? -1 : 1) : (x < rt::Stage::WIDTH / 2.0 ? 1 : -1);
        const rt::Rect b = stageBounds();
        // An item whose edge is 20 short of the side cannot go 36 further, so it turns back.
        if ((dir > 0 && b.right() + far > rt::Stage::WIDTH) || (dir < 0 && b.x - far < 0)) dir = -dir;
        if (life == ItemLife::Creep) scaleX = dir * std::abs(scaleX);
        _lifeTicks = life == ItemLife::Creep ? kCreepTicks : kRollTicks;
        // A creep is 36 / 48 = 0.75 a tick and a roll 64 / 32 = 2, negative when going left.
        _lifeStep = dir * far / _lifeTicks;
        onLifeMove(true);
    }
    dispatch("treasureLife");
}

void GoodsMain::onLifeMove(bool attach) {
    if (attach) on(rt::ev::ENTER_FRAME, this, &GoodsMain::onLifeMoveEvent);
    else off(rt::ev::ENTER_FRAME, this, &GoodsMain::onLifeMoveEvent);
}

void GoodsMain::onLifeMoveEvent(rt::Event*) {
    if (catchBool || _lifeTicks <= 0) return;
    x += _lifeStep;
    if (--_lifeTicks > 0) return;
    onLifeMove(false);
    // Clamped before the event goes out, so the place saved is one inside the stage.
    onKeepOnStage();
    dispatch("saveSet");
}

void GoodsMain::onGoodsMoveEvent(rt::Event*) {
    if (catchBool) return;
    // The fall may step past the level: with backY 680, 678 becomes 683, and the next frame sets
    // it to 680.
    if (y < backY) {
        y += speedY;
        return;
    }
    onChangeDepth();
    y = backY;
    dispatch("saveSet");
    onFall(false);
}

void GoodsMain::onChangeDepth() {
    auto* tank = parent();
    if (!tank) return;
    struct Floor {
        double y;
        rt::DisplayObject* mc;
        size_t index;
    };
    std::vector<Floor> floor;
    const auto& kids = tank->children();
    for (size_t i = 0; i < kids.size(); ++i) {
        auto* m = dynamic_cast<rt::MovieClip*>(kids[i].get());
        // Fish are told apart by their frame count and keep their own depth.
        if (m && m->totalFrames() == StaticMassageMain::FISHKINDS_NUM) continue;
        if (kids[i]->y > 600) floor.push_back({kids[i]->y, kids[i].get(), i});
    }
    std::vector<double> ys;
    std::vector<size_t> places;
    for (auto& f : floor) {
        ys.push_back(f.y);
        places.push_back(f.index);
    }
    // Heights and child indexes are sorted apart and then paired, so the lower an item lies, the
    // further in front it is drawn. Items at y 700 and 690 holding indexes 3 and 5 swap: 690 takes
    // 3 and 700 takes 5.
    std::sort(ys.begin(), ys.end());
    std::sort(places.begin(), places.end());
    for (size_t k = 0; k < ys.size(); ++k)
        for (auto& f : floor)
            if (f.y == ys[k]) {
                tank->setChildIndex(f.mc, places[k]);
                break;
            }
    FishMain::onDeadInFront(*tank);
}

void GoodsMain::onCatchGoodsEvent(rt::Event*) {
    _keyCarried = false; // a finger takes over from the remote
    if (auto* tank = parent()) tank->bringToTop(this);
    runtime().stage().startDrag(this, false);
    catchBool = true;
    onFall(false);
    onTaken();
}

// Picked up (by a finger or the remote): a life's move on its way ends, so
// it stays where the child puts it, and a putting down here is a tap.
void GoodsMain::onTaken() {
    if (_lifeTicks > 0) {
        onLifeMove(false);
        _lifeTicks = 0;
    }
    _pressX = x;
    _pressY = y;
}

void GoodsMain::onKeepOnStage() { drag::keepOnStage(*this); }

void GoodsMain::onSettle() {
    if (y < downLine) {
        backY = onFloorLevel();
        onFall(true);
    } else {
        // Keeping backY equal to y means a later onGetOutFish leaves the item where it lies.
        backY = y;
        onChangeDepth();
    }
}

void GoodsMain::onPutGoodsEvent(rt::Event*) {
    if (!drag::carried(*this, catchBool, deleBool)) return;
    runtime().stage().stopDrag();
    onLetGo();
}

void GoodsMain::onLetGo() {
    // Measured before onKeepOnStage, which may shift the item. A move of 5 by 7 is a tap, 5 by 8
    // is not.
    const bool tapped = std::abs(x - _pressX) < kTapSlop && std::abs(y - _pressY) < kTapSlop;
    onKeepOnStage();
    catchBool = false;
    dispatch("saveSet");
    onSettle();
    if (auto* trash = drag::trashUnder(*this)) {
        // Also stops the fall onSettle may just have started. Both flags then stay set until
        // onGetOutFish, so the item cannot be taken meanwhile.
        onAddEvent(false);
        deleBool = catchBool = true;
        trash->gotoAndStop(2);
        dispatch("deleBuyMc");
    } else if (tapped) {
        onLife();
    }
}

void GoodsMain::onKeyCatch() {
    if (!canBeTaken()) return;
    if (auto* tank = parent()) tank->bringToTop(this);
    catchBool = true;
    // No stage drag is started, so drag::carried stays false and a pointer release or roll-out
    // does not put the item down.
    _keyCarried = true;
    onFall(false);
    onTaken();
}

void GoodsMain::onKeyMove(double dx, double dy) {
    if (!_keyCarried) return;
    x += dx;
    y += dy;
    onKeepOnStage();
}

void GoodsMain::onKeyPut() {
    if (!_keyCarried) return;
    _keyCarried = false;
    onLetGo();
}

void GoodsMain::onMouseOutEvent(rt::Event*) {
    if (!drag::carried(*this, catchBool, deleBool)) return;
    runtime().stage().stopDrag();
    onKeepOnStage();
    // Leaving the tank saves and settles like a release, but tests for neither trash nor tap.
    dispatch("saveSet");
    onSettle();
    catchBool = false;
}

} // namespace classes::waterGame
