#include "classes/waterGame/GoodsMain.hpp"

#include <algorithm>

#include "classes/StaticMassageMain.hpp"
#include "classes/waterGame/FishMain.hpp"
#include "classes/waterGame/TankDrag.hpp"
#include "runtime/Runtime.hpp"

namespace classes::waterGame {

namespace {
rt::Runtime& runtime() { return rt::Runtime::current(); }
} // namespace

GoodsMain::GoodsMain(rt::ClipDefPtr def) : rt::MovieClip(std::move(def)) {}
GoodsMain::~GoodsMain() = default;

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
    drag::listen(*this, _tankMc, attach, &GoodsMain::onCatchGoodsEvent, &GoodsMain::onPutGoodsEvent,
                 &GoodsMain::onMouseOutEvent);
}

void GoodsMain::onBuyGoods() {
    catchBool = deleBool = false;
    onAddEvent(true);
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
    else onListen(false);
}

void GoodsMain::onGetOutFish() {
    catchBool = deleBool = false;
    onAddEvent(true);
}

void GoodsMain::onDeleThisEvent() {
    onAddEvent(false);
    drag::letGo(*this);
}

void GoodsMain::onGoodsMoveEvent(rt::Event*) {
    if (catchBool) return;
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
        if (m && m->totalFrames() == StaticMassageMain::FISHKINDS_NUM) continue;
        if (kids[i]->y > 600) floor.push_back({kids[i]->y, kids[i].get(), i});
    }
    std::vector<double> ys;
    std::vector<size_t> places;
    for (auto& f : floor) {
        ys.push_back(f.y);
        places.push_back(f.index);
    }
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
}

void GoodsMain::onKeepOnStage() { drag::keepOnStage(*this); }

void GoodsMain::onSettle() {
    if (y < downLine) {
        backY = onFloorLevel();
        onFall(true);
    } else {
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
    onKeepOnStage();
    catchBool = false;
    dispatch("saveSet");
    onSettle();
    if (auto* trash = drag::trashUnder(*this)) {
        onAddEvent(false);
        deleBool = catchBool = true;
        trash->gotoAndStop(2);
        dispatch("deleBuyMc");
    }
}

void GoodsMain::onKeyCatch() {
    if (!canBeTaken()) return;
    if (auto* tank = parent()) tank->bringToTop(this);
    catchBool = true;
    _keyCarried = true;
    onFall(false);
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
    dispatch("saveSet");
    onSettle();
    catchBool = false;
}

} // namespace classes::waterGame
