/*
 * Builds a tank's clips from the record, keeps the two in step while the child plays, and takes
 * the clips down again. A clip is tied to its entry by allArrSetNum, its index in the tank's fish
 * or goods list, so entries are freed in place and never erased here. Items report drags, taps and
 * trash drops by events, which onListenItem connects; the handlers then change the entry and save.
 * A trash drop passes through a window whose answer leads to onDeleMcEvent or onNoDeleMcEvent,
 * with _deleMc holding the item in between.
 */
#include "classes/waterGame/TankOnShow.hpp"

#include <algorithm>

#include "classes/Shell.hpp"
#include "classes/StaticMassageMain.hpp"
#include "classes/food.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/waterGame/AquariumClips.hpp"
#include "classes/waterGame/AquariumItems.hpp"
#include "classes/waterGame/AquariumMc.hpp"
#include "classes/waterGame/FishMain.hpp"
#include "classes/waterGame/GoodsMain.hpp"
#include "classes/waterGame/WaterGameMain.hpp"
#include "classes/waterGame/WaterGameWindowMain.hpp"
#include "runtime/Runtime.hpp"

namespace classes::waterGame {

using namespace clips;
using tool::AddClipMain;
using R = AquariumRecord;
using SM = StaticMassageMain;
using Target = tool::PlayToFrame::Target;

namespace {
// Half the flakes' height: the food clip stands on their middle.
constexpr double kFoodHalfHeight = 40;
} // namespace

int TankOnShow::groundNum() const {
    // With no backdrop up, or a field that is not an integer, tank 1 is assumed.
    if (!_backGround) return 1;
    const rt::Json* g = _backGround->findField("groundNum");
    return g && g->is_number_integer() ? g->get<int>() : 1;
}

// Attaching and detaching must name the same events, or a removed item would keep a listener. Fish
// report a dead fish's drag; goods report their place and their life.
void TankOnShow::onListenItem(rt::MovieClip& item, bool fish, bool attach) {
    if (attach) {
        item.on("deleBuyMc", this, &TankOnShow::onDeleBuyMc);
        fish ? item.on("deadDrag", this, &TankOnShow::onChangeFishDeadX)
             : item.on("saveSet", this, &TankOnShow::onChangeGoodsSetSave);
        if (!fish) item.on("treasureLife", this, &TankOnShow::onTreasureLife);
    } else {
        item.off("deleBuyMc", this, &TankOnShow::onDeleBuyMc);
        fish ? item.off("deadDrag", this, &TankOnShow::onChangeFishDeadX)
             : item.off("saveSet", this, &TankOnShow::onChangeGoodsSetSave);
        if (!fish) item.off("treasureLife", this, &TankOnShow::onTreasureLife);
    }
}

// Bells for what shines, a bloop for what moves or opens.
void TankOnShow::onTreasureLife(rt::Event* e) {
    auto* goods = e ? dynamic_cast<GoodsMain*>(e->currentTarget) : nullptr;
    if (!goods) return;
    switch (items::lifeOf(goods->frameNum)) {
    case ItemLife::Sparkle:
    case ItemLife::Twinkle:
    case ItemLife::Gleam:
    case ItemLife::Shine: d_.toSound.onMakeTipsSound("sparkleSound"); break;
    case ItemLife::None: break;
    default: d_.toSound.onMakeTipsSound("addGoodsSound"); break;
    }
}

std::vector<ShownSoon> TankOnShow::tankPictures(const rt::Json& rec, int n) {
    std::vector<ShownSoon> v;
    auto add = [&](ShownSoon s) {
        // Two items with the same picture need it once, so equal entries are dropped.
        if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(std::move(s));
    };
    if (const rt::Json* f = R::groundArrIn(rec, n, true))
        for (const rt::Json* e : R::placedIn(*f, true)) add({"classes.waterGame.FishMain", R::jumpOf(*e), true});
    if (const rt::Json* g = R::groundArrIn(rec, n, false))
        for (const rt::Json* e : R::placedIn(*g, false)) add({"classes.waterGame.GoodsMain", R::jumpOf(*e)});
    // The backdrop last: one big picture, quick to draw for its size.
    v.push_back({"waterGame" + std::to_string(n)});
    return v;
}

void TankOnShow::onAddBackGroundAllThings(int n) {
    auto add = d_.gameMc->childAs<rt::Container>("addMc");
    if (!add) throw std::runtime_error("asset \"waterGame\" has no addMc");
    auto& rec = d_.record;
    auto& rt = d_.mainMc.runtime();
    // Copies: the walk below must not hold references into the record.
    const rt::Json* fp = rec.groundArr(n, true);
    const rt::Json* gp = rec.groundArr(n, false);
    // A tank with no list yet is built as an empty one.
    const rt::Json fishArr = fp ? *fp : rt::Json::array();
    const rt::Json goodsArr = gp ? *gp : rt::Json::array();
    _backGround = AddClipMain::sceneLoadHandler(*add, "waterGame" + std::to_string(n), 0, 0);
    // Set before the counters are refreshed, since onSetCounters asks groundNum() which lists to
    // count.
    _backGround->field("groundNum") = n;
    d_.panel.onSetCounters();
    const long long boss = rec.bossTank();
    const rt::Json* bossArr = rec.bossEntry();
    const bool hungry = rec.isHungry(n);
    for (const rt::Json* fe : R::placedIn(fishArr, true)) {
        const rt::Json& e = *fe;
        // Two draws a fish, whether or not it is dead, the height first: the
        // order the seeded runs have always had.
        const double y = rt.random() * 650;
        const double x = rt.random() * 824 + 100;
        auto fish = std::dynamic_pointer_cast<FishMain>(
            AddClipMain::sceneLoadHandler(*add, "classes.waterGame.FishMain", x, y));
        if (!fish) continue;
        onListenItem(*fish, true, true);
        const int jump = R::jumpOf(e);
        fish->onAddFish();
        // Its place is where its entry stands: a damaged fishMcArrSet would
        // have its moves and its deletion land on another entry.
        fish->onGetNum(jump, int(fe - &fishArr.front()), 1, R::slotOf(e, "goodsArrSet"));
        fish->gotoAndStop(jump);
        // Compared with the index onGetNum has just set, so it must come after that call. The fish
        // the boss holds goes to the saved spot, with its random place as the fallback.
        if (boss == n && bossArr && R::bossHoldsFish(*bossArr) && R::bossFishOf(*bossArr) == fish->allArrSetNum) {
            fish->x = R::placeField(*bossArr, "fishX", fish->x, rt::Stage::WIDTH);
            fish->y = R::placeField(*bossArr, "fishY", fish->y, rt::Stage::HEIGHT);
        }
        if (hungry)
            if (auto h = fish->childAs<rt::MovieClip>("hungry_mc")) {
                h->visible = true;
                h->play();
            }
        // Comes after the hunger and boss steps so that it wins over them: a dead fish shows no
        // hunger sign and lies at its saved x.
        if (R::deadOf(e)) {
            showChild(*fish, "mc", false);
            showChild(*fish, "hungry_mc", false);
            showChild(*fish, "dead_mc", true);
            fish->x = R::deadXOf(e);
            fish->y = 740;
            fish->y = fish->floorY();
        }
    }
    std::shared_ptr<GoodsMain> last;
    for (const rt::Json* ge : R::placedIn(goodsArr, false)) {
        const rt::Json& e = *ge;
        auto goods = std::dynamic_pointer_cast<GoodsMain>(AddClipMain::sceneLoadHandler(*add, "classes.waterGame.GoodsMain"));
        if (!goods) continue;
        onListenItem(*goods, false, true);
        const int jump = R::jumpOf(e);
        goods->onAddGoods();
        // The kind by the picture: a saved kindsNum is only ever written.
        const Item* item = items::itemAt(jump);
        // A picture with no item in the table falls back to kind 3.
        goods->onGetNum(jump, int(ge - &goodsArr.front()), item ? item->tab : 3, R::slotOf(e, "goodsArrSet"));
        goods->x = R::goodsXOf(e);
        goods->y = R::goodsYOf(e);
        goods->gotoAndStop(jump);
        // Done once the frame is chosen, because the clamp measures the bounds of the picture then
        // showing.
        goods->onKeepOnStage();
        last = goods;
    }
    // One call is enough, and any item would do: the sort covers the whole tank layer. Calling it
    // per item would only repeat the work.
    if (last) last->onChangeDepth();
    if (boss == n) {
        const rt::Json* entry = rec.bossEntry();
        // With no entry and an out time of 0 a boss is added; with an entry it is restored from a
        // copy, so the record can change meanwhile. With no entry and another out time nothing
        // comes.
        if (!entry && rec.bossOutTime() == 0) d_.boss.onAddBoss();
        else if (entry) d_.boss.onRestoreBoss(rt::Json(*entry));
    }
}

void TankOnShow::onDeleBackGroundAllThings() {
    if (_foodMc) d_.toFrame.onStopMcEnter(*_foodMc);
    d_.boss.onTankDown();
    if (auto add = d_.gameMc->childAs<rt::Container>("addMc")) {
        // Takes the first child until none is left; c keeps the clip alive while it detaches its
        // own listeners and is removed.
        while (add->numChildren() > 0) {
            auto c = add->childAt(0);
            if (auto* item = dynamic_cast<AquariumMc*>(c.get())) {
                // Matches the clips onListenItem was called for when they were placed, fish by
                // frame count and goods by type.
                if (auto* mc = dynamic_cast<rt::MovieClip*>(c.get()))
                    if (mc->totalFrames() == SM::FISHKINDS_NUM || dynamic_cast<GoodsMain*>(c.get()))
                        onListenItem(*mc, dynamic_cast<FishMain*>(c.get()) != nullptr, false);
                item->onDeleThisEvent();
            }
            add->removeChild(c.get());
        }
    }
    _foodMc.reset();
    d_.boss.onClearCoins();
    d_.boss.forget();
    // If the delete window is still open, its answer now finds no item and just resets the trash
    // zone and its own listeners.
    _deleMc.reset();
    if (auto dele = d_.gameMc->childAs<rt::MovieClip>("dele_mc")) dele->gotoAndStop(1);
    if (d_.toSound._tgSoundIn) d_.toSound.onStopTipsSound();
}

void TankOnShow::onAddFish(int frame, int ground, int kinds, int arrSet) {
    auto& rec = d_.record;
    // Must run before the new entry is added, which would itself count as a living fish. A tank
    // without living fish thus starts its feeding time now instead of keeping an old one.
    if (!rec.aliveFishIn(ground)) rec.setEatTime(ground, rec.clockStamp());
    auto add = d_.gameMc->childAs<rt::Container>("addMc");
    auto fish = std::dynamic_pointer_cast<FishMain>(AddClipMain::sceneLoadHandler(*add, "classes.waterGame.FishMain", 750, -50));
    rt::Json& arr = rec.groundArrForWrite(ground, true);
    // The length before the push is the index the new entry will get. Clip and entry share it, so
    // nothing may be added to the list in between.
    const size_t len = arr.size();
    if (fish) {
        onListenItem(*fish, true, true);
        fish->onBuyFish();
        fish->gotoAndStop(frame);
        fish->onGetNum(frame, int(len), kinds, arrSet);
    }
    // deadX is a placeholder until a dead fish is dragged and onChangeFishDeadX writes its real x.
    arr.push_back(rt::Json{{"jumpNum", frame}, {"fishMcArrSet", len}, {"kindsNum", 1}, {"goodsArrSet", arrSet},
                           {"deadX", 512}, {"deadBool", false}});
}

void TankOnShow::onAddGoods(int frame, int ground, int kinds, int arrSet) {
    auto add = d_.gameMc->childAs<rt::Container>("addMc");
    auto goods = std::dynamic_pointer_cast<GoodsMain>(AddClipMain::sceneLoadHandler(*add, "classes.waterGame.GoodsMain", 750, -50));
    rt::Json& arr = d_.record.groundArrForWrite(ground, false);
    const size_t len = arr.size();
    // The entry gets the landing place, not the start at y -50, so a tank rebuilt in mid-fall
    // shows the item on the floor. If no clip could be made, these values stand.
    double backX = 750, backY = GoodsMain::onFloorLevel();
    if (goods) {
        onListenItem(*goods, false, true);
        goods->onBuyGoods();
        goods->gotoAndStop(frame);
        goods->onGetNum(frame, int(len), kinds, arrSet);
        backX = goods->backX;
        backY = goods->backY;
    }
    arr.push_back(rt::Json{{"jumpNum", frame}, {"goodsMcArrSet", len}, {"kindsNum", kinds}, {"goodsArrSet", arrSet},
                           {"thisX", backX}, {"thisY", backY}});
}

void TankOnShow::onAddFood(rt::MovieClip& slot, int tab, size_t i) {
    auto& rec = d_.record;
    const int n = groundNum();
    const rt::Json* f = rec.groundArr(n, true);
    long long living = 0;
    if (f)
        for (const auto& e : *f) living += R::isFishEntry(e) && !R::deadOf(e);
    const long long food = rec.owned(tab, i);
    // Feeding is all or nothing. With 5 portions and 3 living fish, 2 are left; with 2 portions
    // and 3 fish, the noFood window opens and nothing is used. With no living fish the click does
    // nothing.
    if (living != 0 && food >= living) {
        auto add = d_.gameMc->childAs<rt::Container>("addMc");
        // The flakes start just below the top bar, not behind the gold counter.
        _foodMc = AddClipMain::sceneLoadHandler(*add, "food", 512, FishMain::topY + kFoodHalfHeight);
        rec.ownedArr(tab)[i] = food - living;
        setText(slot, "txt", std::to_string(food - living));
        _foodMc->gotoAndPlay(2);
        // The hunger signs stay up until the flakes reach this label, though the record is updated
        // at once.
        d_.toFrame.onFrame(*_foodMc, Target::toLabel("eat"), [this] { onFishEatFood(); });
        d_.mainMc.onGetAllFishHungry(rec.groundArrForWrite(n, true), true);
        rec.setEatTime(n, rec.clockStamp());
        d_.onSaveMassage();
        d_.shop.onSlotPop(slot, "- " + std::to_string(living));
    } else if (living != 0) {
        auto w = d_.shop.onOpenWindow("noFood");
        w->onAddMessage(d_.gameMc, w);
    }
}

void TankOnShow::onFishEatFood() {
    auto add = d_.gameMc->childAs<rt::Container>("addMc");
    if (!add) return;
    // Walks a copy of the list, which stays valid and keeps the clips alive even if a call below
    // changes the tank's children.
    for (auto& c : std::vector<rt::ObjPtr>(add->children())) {
        auto* mc = dynamic_cast<rt::MovieClip*>(c.get());
        if (mc && mc->totalFrames() == SM::FISHKINDS_NUM) {
            if (auto h = mc->childAs<rt::MovieClip>("hungry_mc")) {
                h->visible = false;
                h->gotoAndStop(1);
            }
        }
        // Eaten food fades out and goes, so feedings do not pile up.
        if (auto* f = dynamic_cast<food*>(c.get()))
            if (!f->isPlaying() && f->currentLabel() == "eat") f->play();
    }
    // The clip fades out by itself from here, so a later teardown need not deal with it through
    // this pointer.
    _foodMc.reset();
}

void TankOnShow::onDeleBuyMc(rt::Event* e) {
    auto item = e ? asShared<rt::MovieClip>(e->currentTarget) : nullptr;
    if (!item) return;
    auto* fish = dynamic_cast<FishMain*>(item.get());
    auto* goods = dynamic_cast<GoodsMain*>(item.get());
    auto w = d_.shop.onOpenWindow("deleBuyMc");
    if (auto* mc = clipIn(*w, "mc")) {
        const bool dead = fish && fish->isDead();
        // A dead fish shows the window clip's last frame; others show the picture they were placed
        // with.
        mc->gotoAndStop(dead ? mc->totalFrames() : fish ? fish->frameNum : goods ? goods->frameNum : item->currentFrame());
    }
    w->onAddMessage(d_.gameMc, w);
    w->on("deleMc", this, &TankOnShow::onDeleMcEvent);
    w->on("noDele", this, &TankOnShow::onNoDeleMcEvent);
    _deleMc = item;
    // Taken off while the window is open, so the same item cannot ask twice; onNoDeleMcEvent puts
    // it back.
    item->off("deleBuyMc", this, &TankOnShow::onDeleBuyMc);
    d_.toSound.onMakeTipsSound("deleGoodsSound");
}

void TankOnShow::onDeleMcEvent(rt::Event* e) {
    if (_deleMc) {
        auto* fish = dynamic_cast<FishMain*>(_deleMc.get());
        auto* goods = dynamic_cast<GoodsMain*>(_deleMc.get());
        const int frame = fish ? fish->frameNum : goods ? goods->frameNum : 0;
        const int at = fish ? fish->allArrSetNum : goods ? goods->allArrSetNum : -1;
        // Pictures numbered below the first decoration are in the fish list, the others in the
        // goods list.
        const bool inFishList = frame < items::firstOf(ItemUse::Decoration);
        rt::Json& arr = d_.record.groundArrForWrite(groundNum(), inFishList);
        // Only the entry the item stands for is freed.
        if (at >= 0 && size_t(at) < arr.size() &&
            (inFishList ? R::isFishEntry(arr[size_t(at)]) : R::isGoodsEntry(arr[size_t(at)])))
            arr[size_t(at)] = "none";
        d_.onSaveMassage();
        // Refreshed after the entry is freed, so the counters no longer include it.
        d_.panel.onChangeShowMassage();
        // Our listeners go before the item tears itself down and leaves the tank.
        onListenItem(*_deleMc, fish != nullptr, false);
        if (auto* item = dynamic_cast<AquariumMc*>(_deleMc.get())) item->onDeleThisEvent();
        if (_deleMc->parent()) _deleMc->parent()->removeChild(_deleMc.get());
        _deleMc.reset();
    }
    if (auto dele = d_.gameMc->childAs<rt::MovieClip>("dele_mc")) dele->gotoAndStop(1);
    if (auto* w = e ? e->currentTarget : nullptr) {
        // Both answers are dropped whichever was given, matching the pair onDeleBuyMc attached.
        w->off("deleMc", this, &TankOnShow::onDeleMcEvent);
        w->off("noDele", this, &TankOnShow::onNoDeleMcEvent);
    }
    d_.toSound.onMakeTipsSound("clickSound3");
}

void TankOnShow::onNoDeleMcEvent(rt::Event* e) {
    if (_deleMc) {
        if (auto* fish = dynamic_cast<FishMain*>(_deleMc.get())) fish->onGetOutFish();
        else if (auto* goods = dynamic_cast<GoodsMain*>(_deleMc.get())) goods->onGetOutFish();
        // This is the one listener onDeleBuyMc took off. The others are still attached, so
        // onListenItem would add them a second time.
        _deleMc->on("deleBuyMc", this, &TankOnShow::onDeleBuyMc);
        _deleMc.reset();
    }
    if (auto* w = e ? e->currentTarget : nullptr) {
        w->off("deleMc", this, &TankOnShow::onDeleMcEvent);
        w->off("noDele", this, &TankOnShow::onNoDeleMcEvent);
    }
    if (auto dele = d_.gameMc->childAs<rt::MovieClip>("dele_mc")) dele->gotoAndStop(1);
    d_.toSound.onMakeTipsSound("clickSound3");
}

void TankOnShow::onChangeFishDeadX(rt::Event* e) {
    auto* fish = e ? dynamic_cast<FishMain*>(e->currentTarget) : nullptr;
    if (!fish) return;
    rt::Json& arr = d_.record.groundArrForWrite(groundNum(), true);
    const size_t at = size_t(std::max(0, fish->allArrSetNum));
    // An index past the end, or an entry already freed, is left alone and nothing is saved.
    if (at >= arr.size() || !R::isFishEntry(arr[at])) return;
    arr[at]["deadX"] = fish->x;
    d_.onSaveMassage();
}

void TankOnShow::onChangeGoodsSetSave(rt::Event* e) {
    auto* goods = e ? dynamic_cast<GoodsMain*>(e->currentTarget) : nullptr;
    if (!goods) return;
    rt::Json& arr = d_.record.groundArrForWrite(groundNum(), false);
    const size_t at = size_t(std::max(0, goods->allArrSetNum));
    if (at >= arr.size() || !R::isGoodsEntry(arr[at])) return;
    arr[at]["thisX"] = goods->x;
    // onLetGo reports before the item has fallen, so a y above 650 is no resting place. Let go at
    // 400, it is saved at a random floor level first, and the landing sends saveSet again with the
    // real one.
    arr[at]["thisY"] = goods->y >= 650 ? goods->y : GoodsMain::onFloorLevel();
    d_.onSaveMassage();
}

} // namespace classes::waterGame
