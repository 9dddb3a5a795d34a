/*
 * Takes one boss through its visit to a tank, from arrival to the coin it may leave, and keeps the
 * saved boss entry in step. onAddBoss and onRestoreBoss put the clip in the tank and hook its
 * events; from then on the clip drives the code, and its events rewrite the entry, mark a caught
 * fish dead or end the visit. onDeleBoss is the common way out: it unhooks and removes the clip,
 * clears the entry and, for a beaten boss, drops a coin. Listening has to start before the boss is
 * set going and stop before it is torn down.
 */
#include "classes/waterGame/AquariumBoss.hpp"

#include <algorithm>
#include <cmath>

#include "classes/Shell.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"
#include "classes/waterGame/AquariumClips.hpp"
#include "classes/waterGame/AquariumMc.hpp"
#include "classes/waterGame/BossMain.hpp"
#include "classes/waterGame/FishMain.hpp"
#include "classes/waterGame/WaterGameMain.hpp"
#include "runtime/Runtime.hpp"

namespace classes::waterGame {

using namespace clips;
using tool::AddClipMain;
using R = AquariumRecord;

// Hunger is read from the tank thumbnails, by whether their hungry_mc is visible, and not from the
// record. With markers on tanks 2 and 4 the draw is between those two, even if tank 1 has living
// fish.
int AquariumBoss::onGetAddBossGround() {
    std::vector<int> list;
    for (int t = 1; t <= 4; ++t)
        if (auto* g = d_.panel.ground(t))
            if (g->childByName("hungry_mc") && g->childByName("hungry_mc")->visible) list.push_back(t);
    if (list.empty())
        for (int t = 1; t <= 4; ++t)
            if (d_.record.aliveFishIn(t)) list.push_back(t);
    tool::ArrRandomMain::onRandomNum(list);
    return list.empty() ? 0 : list.front();
}

// Both halves must name the same four pairs. A handler added to the first and forgotten in the
// second would still be called after the boss has been let go.
void AquariumBoss::onListenBoss(rt::MovieClip& boss, bool attach) {
    if (attach) {
        boss.on("deleBoss", this, &AquariumBoss::onDeleBoss);
        boss.on("getFish", this, &AquariumBoss::onBossGetFish);
        boss.on("bitBoss", this, &AquariumBoss::onBossGetJump);
        boss.on("killFish", this, &AquariumBoss::onBossKillFish);
    } else {
        boss.off("deleBoss", this, &AquariumBoss::onDeleBoss);
        boss.off("getFish", this, &AquariumBoss::onBossGetFish);
        boss.off("bitBoss", this, &AquariumBoss::onBossGetJump);
        boss.off("killFish", this, &AquariumBoss::onBossKillFish);
    }
}

void AquariumBoss::onAddBoss() {
    auto add = d_.gameMc->childAs<rt::Container>("addMc");
    auto boss = std::dynamic_pointer_cast<BossMain>(AddClipMain::sceneLoadHandler(*add, "classes.waterGame.BossMain", 800, 350));
    // Without a clip nothing has been recorded yet, so no entry is left for a boss that isn't
    // there.
    if (!boss) return;
    _bossMc = boss;
    onListenBoss(*boss, true);
    // Rounds the draw to one of two looks: 0.3 gives 2 + 0 = 2, and 0.7 gives 2 + 1 = 3. The same
    // number goes into the entry, so a restored boss looks the same.
    const int look = 2 + int(std::floor(d_.mainMc.runtime().random() + 0.5));
    d_.record.pushBossEntry(rt::Json{{"jumpNum", look}, {"inGroundNum", d_.record.bossTank()}});
    boss->onGetNum(look);
    boss->onAddBoosWait();
}

void AquariumBoss::onRestoreBoss(const rt::Json& entry) {
    auto add = d_.gameMc->childAs<rt::Container>("addMc");
    auto boss = std::dynamic_pointer_cast<BossMain>(AddClipMain::sceneLoadHandler(*add, "classes.waterGame.BossMain", 800, 350));
    if (!boss) return;
    _bossMc = boss;
    onListenBoss(*boss, true);
    boss->onGetNum(R::bossLookOf(entry));
    boss->onAddBossOut();
    // Only a boss holding a fish gets its saved place back. A missing coordinate falls back to
    // where the clip stands after onAddBossOut, and the height also goes through underBar.
    if (R::bossHoldsFish(entry)) {
        boss->x = R::placeField(entry, "bossX", boss->x, rt::Stage::WIDTH);
        boss->y = boss->underBar(R::placeField(entry, "bossY", boss->y, rt::Stage::HEIGHT));
    }
}

// Rewrites the entry with the catch and saves at once. onBossKillFish later finds the fish through
// this entry and takes its fishX as the place of death.
void AquariumBoss::onBossGetFish(rt::Event* e) {
    auto* boss = e ? dynamic_cast<BossMain*>(e->currentTarget) : nullptr;
    FishMain* fish = boss ? boss->getFish() : nullptr;
    if (!boss || !fish) return;
    d_.record.replaceBossEntry({{"jumpNum", boss->currentFrame()}, {"inGroundNum", d_.tank.groundNum()},
                                {"bossX", boss->x}, {"bossY", boss->y}, {"fishX", fish->x}, {"fishY", fish->y},
                                {"fishMassage", fish->allArrSetNum}});
    d_.onSaveMassage();
}

void AquariumBoss::onBossGetJump(rt::Event* e) {
    auto* boss = e ? dynamic_cast<BossMain*>(e->currentTarget) : nullptr;
    if (!boss) return;
    // The new entry has no fish and no position fields, so what an earlier catch stored there is
    // gone.
    d_.record.replaceBossEntry({{"jumpNum", boss->currentFrame()}, {"inGroundNum", d_.tank.groundNum()}});
}

void AquariumBoss::onBossKillFish(rt::Event*) {
    auto& rec = d_.record;
    const rt::Json* last = rec.bossEntry();
    if (!last) return;
    // A copy, because the record is written below and the pointer leads into the record's own
    // data.
    const rt::Json entry = *last;
    if (!entry.is_object()) return;
    const long long at = R::bossFishOf(entry);
    const int n = d_.tank.groundNum();
    rt::Json& arr = rec.groundArrForWrite(n, true);
    // The saved index may be out of range or lead to something other than a fish. Then no fish is
    // marked, but the steps after this block still run.
    if (at >= 0 && size_t(at) < arr.size() && R::isFishEntry(arr[size_t(at)])) {
        arr[size_t(at)]["deadBool"] = true;
        arr[size_t(at)]["deadX"] = R::placeField(entry, "fishX", 512, rt::Stage::WIDTH);
    }
    rec.setEatTime(n, 0);
    if (auto add = d_.gameMc->childAs<rt::Container>("addMc")) FishMain::onDeadInFront(*add);
    d_.onSaveMassage();
    d_.toSound.onMakeTipsSound("killFishSound");
}

void AquariumBoss::onDeleBoss(rt::Event* e) {
    auto boss = e && e->currentTarget ? asShared<BossMain>(e->currentTarget) : std::dynamic_pointer_cast<BossMain>(_bossMc);
    if (!boss) return;
    // Unhooked first, so that nothing the teardown sets off can come back into this handler.
    onListenBoss(*boss, false);
    // Read before the clip leaves the screen; onCoinDropped needs to know whether the focus stood
    // on the boss.
    const bool focused = d_.mainMc.focus() == boss.get();
    // Beaten is a life of zero (its body may already be gone with its release).
    const bool beaten = boss->lifeNum <= 0;
    boss->onDeleThisEvent();
    if (boss->parent()) boss->parent()->removeChild(boss.get());
    if (_bossMc == boss) _bossMc.reset();
    // A boss that leaves with life left drops nothing. If no coin could be made, the focus isn't
    // moved either.
    if (beaten)
        if (auto* coin = onAddBossGold()) d_.keys.onCoinDropped(focused, *coin);
    if (auto* g = d_.panel.ground(d_.tank.groundNum())) showChild(*g, "boss_mc", false);
    d_.record.popBossEntry();
    d_.record.setBossTank(0);
    d_.record.setBossOutTime(d_.record.clockStamp());
}

void AquariumBoss::onTankDown() {
    if (!_bossMc) return;
    if (!d_.record.aliveFishIn(d_.tank.groundNum())) {
        // No fish left to hunt here: the boss is gone for good.
        auto boss = _bossMc;
        // The local pointer keeps the clip alive while onDeleBoss resets _bossMc, so currentTarget
        // stays valid for the whole call.
        rt::Event e;
        e.type = "deleBoss";
        e.currentTarget = boss.get();
        onDeleBoss(&e);
        d_.record.setBossOutTime(d_.record.clockStamp());
        if (auto* g = d_.panel.ground(d_.tank.groundNum())) showChild(*g, "boss_mc", false);
    } else {
        // The boss entry stays in the record for onRestoreBoss. Unhooked, the old clip can no
        // longer change it through these handlers.
        onListenBoss(*_bossMc, false);
    }
}

rt::DisplayObject* AquariumBoss::onAddBossGold() {
    auto& screen = *d_.gameMc;
    // The coin starts at the top edge, between 100 and 900 across: a draw of 0.5 puts it at 500.
    auto coin = std::dynamic_pointer_cast<GoldMain>(AddClipMain::sceneLoadHandler(
        screen, "classes.waterGame.GoldMain", d_.mainMc.runtime().random() * 800 + 100, 0));
    d_.toSound.onMakeTipsSound("addGoodsSound");
    if (!coin) return nullptr;
    // Over the tool panel, so the open panel never hides it, and under the
    // top buttons and the windows.
    if (auto* panel = screen.childByName("tool_mc").get()) {
        const int at = screen.indexOf(panel);
        if (at >= 0) screen.setChildIndex(coin.get(), size_t(at) + 1);
    }
    // Held weakly, so this list doesn't keep a collected coin alive; coins() passes over those
    // that have gone or have no parent.
    _coins.push_back(coin);
    coin->on("getGold", this, &AquariumBoss::onGetBossGoldEvent);
    coin->onAddEvent(true);
    return coin.get();
}

std::vector<rt::MovieClip*> AquariumBoss::coins() const {
    std::vector<rt::MovieClip*> v;
    for (auto& w : _coins)
        if (auto coin = w.lock(); coin && coin->parent()) v.push_back(coin.get());
    return v;
}

void AquariumBoss::onClearCoins() {
    for (auto& w : _coins)
        if (auto coin = w.lock()) {
            // Unhooked before the teardown, so clearing a coin away can't pay it out.
            coin->off("getGold", this, &AquariumBoss::onGetBossGoldEvent);
            if (auto* c = dynamic_cast<AquariumMc*>(coin.get())) c->onDeleThisEvent();
            if (coin->parent()) coin->parent()->removeChild(coin.get());
        }
    _coins.clear();
}

void AquariumBoss::onGetBossGoldEvent(rt::Event* e) {
    // Coming off the event first means one coin pays once, even if it reports again.
    if (auto* coin = e ? e->currentTarget : nullptr) coin->off("getGold", this, &AquariumBoss::onGetBossGoldEvent);
    // The purse stops at 9999: with 9997 the sum is 10002 and 9999 is stored.
    const long long gold = std::min(9999LL, d_.record.gold() + 5);
    d_.record.setGold(gold);
    d_.mainMc.onGoldMcEvent(gold, true, "+ 5");
    d_.toSound.onMakeTipsSound("buySound");
    d_.onSaveMassage();
}

} // namespace classes::waterGame
