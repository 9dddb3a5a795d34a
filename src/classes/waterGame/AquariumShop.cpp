/*
 * Turns a tap on a tool slot into a purchase or a placement, chosen by the slot's frame: on frame
 * 1 a "sell" window opens, on other frames an owned copy is used. A purchase takes two steps
 * joined by the fields useNum, buyNum and kindsNum on the game clip: the tap sets them, and
 * onWindowsBuy reads them back and checks them when the window sends "buyClick". Counts and gold
 * live in the record, and the paths here that change them save afterwards. _windowMc holds the
 * latest window, and slot taps are ignored while it is open.
 */
#include "classes/waterGame/AquariumShop.hpp"

#include <algorithm>

#include "classes/Shell.hpp"
#include "classes/StaticMassageMain.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/waterGame/AquariumClips.hpp"
#include "classes/waterGame/AquariumItems.hpp"
#include "classes/waterGame/WaterGameMain.hpp"
#include "classes/waterGame/WaterGameWindowMain.hpp"

namespace classes::waterGame {

using namespace clips;
using SM = StaticMassageMain;

void AquariumShop::listen() {
    for (auto* n : ToolPanel::kSlots)
        if (auto* o = d_.panel.tool(n)) o->on(rt::ev::CLICK, this, &AquariumShop::onGoodsClickEvent);
}

// The cast is checked before _windowMc is assigned, so a failed load throws and leaves the
// previous window in place.
std::shared_ptr<WaterGameWindowMain> AquariumShop::onOpenWindow(const std::string& label) {
    auto w = std::dynamic_pointer_cast<WaterGameWindowMain>(
        tool::AddClipMain::sceneLoadHandler(*d_.gameMc, "classes.waterGame.WaterGameWindowMain", 0, 0));
    if (!w) throw std::runtime_error("asset \"classes.waterGame.WaterGameWindowMain\" is not the window class");
    w->gotoAndStop(label);
    _windowMc = w;
    return w;
}

void AquariumShop::onCloseWindow() {
    if (_windowMc) _windowMc->onCloseQuiet();
}

void AquariumShop::onSlotPop(rt::MovieClip& slot, const std::string& text) {
    auto pop = slot.childAs<rt::MovieClip>("num_mc");
    if (!pop) return;
    if (auto mc = pop->childAs<rt::Container>("mc")) setText(*mc, "num_txt", text);
    pop->gotoAndPlay(2);
}

void AquariumShop::onGoodsClickEvent(rt::Event* e) {
    // A window's backdrop covers the panel; a tap that still arrives waits.
    if (_windowMc && _windowMc->isOpen()) return;
    auto* slot = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    if (!slot) return;
    auto& rec = d_.record;
    auto& gameMc = d_.gameMc;
    d_.toSound.onMakeTipsSound("clickSound");
    const int k = d_.panel.kind();
    const rt::Json* at = slot->findField("arrSet");
    // A negative arrSet is refused before the conversion to size_t, where -1 would become a huge
    // index. The check against kinds.size() then bounds the upper end.
    if (!at || !at->is_number_integer() || at->get<long long>() < 0) return;
    const size_t i = at->get<size_t>();
    const auto& kinds = d_.panel.kindsArr(k);
    if (i >= kinds.size()) return;
    const int pic = kinds[i];
    const long long have = rec.owned(k, i);
    if (slot->currentFrame() == 1) {
        auto w = onOpenWindow("sell");
        w->onAddMessage(gameMc, w);
        // Both start at 0, so a buyClick that arrives with nothing chosen stops at the buyNum
        // check in onWindowsBuy.
        gameMc->field("useNum") = 0;
        gameMc->field("buyNum") = 0;
        gameMc->field("kindsNum") = pic;
        w->openNum = 0;
        // With 97 owned, 2 more can be bought. At 99 or above the result stays 0, because a
        // negative number would wrap when made unsigned.
        w->buyMaxNum = unsigned(std::max(0LL, 99 - have));
        w->goldMaxNum = rec.gold();
        w->on("buyClick", this, &AquariumShop::onWindowsBuy);
        setText(*w, "all_txt", "0");
        if (auto* t = dynamic_cast<rt::TextField*>(slot->childByName("txt").get())) setText(*w, "gold_txt", t->text());
        setText(*w, "have_txt", std::to_string(have));
        showChild(*w, "lissGold_mc", false);
        if (auto* mc = clipIn(*w, "mc")) mc->gotoAndStop(pic);
        if (auto* mc = clipIn(*w, "name_mc")) mc->gotoAndStop(pic);
        return;
    }
    // Returning here keeps the have - 1 further down from storing -1.
    if (have == 0) {
        auto w = onOpenWindow("needBuy");
        if (auto* mc = clipIn(*w, "mc")) mc->gotoAndStop(pic);
        w->onAddMessage(gameMc, w);
        return;
    }
    d_.toSound.onMakeTipsSound("addGoodsSound");
    const int n = d_.tank.groundNum();
    static const rt::Json empty = rt::Json::array();
    const ItemUse use = items::kindOf(k)->use;
    if (use == ItemUse::Fish) {
        const rt::Json* f = rec.groundArr(n, true);
        const unsigned count = AquariumRecord::countIn(f ? *f : empty, 1);
        // A full tank is refused before the owned count is lowered, so the player keeps the copy.
        if (count >= unsigned(SM::FISHMAX_NUM)) {
            auto w = onOpenWindow("fishMas");
            w->onAddMessage(gameMc, w);
            return;
        }
        rec.ownedArr(k)[i] = have - 1;
        // count was taken before the new fish goes in, so 0 means the tank had no counted fish and
        // its eat time starts from now.
        if (count == 0) rec.setEatTime(n, rec.clockStamp());
        if (!rec.aliveFishIn(0)) rec.setBossOutTime(rec.clockStamp());
        d_.tank.onAddFish(pic, n, k, int(i));
        d_.onSaveMassage();
        d_.panel.onChangeShowMassage();
        onSlotPop(*slot, "- 1");
    } else if (use == ItemUse::Food) {
        // No count is changed and nothing is saved in this branch; the tank gets the slot, kind
        // and index to work with.
        d_.tank.onAddFood(*slot, k, i);
    } else if (use == ItemUse::Decoration || use == ItemUse::Treasure) {
        const rt::Json* g = rec.groundArr(n, false);
        if (AquariumRecord::countIn(g ? *g : empty, 3) >= unsigned(SM::GOODSMAX_NUM)) {
            auto w = onOpenWindow("goodsMas");
            w->onAddMessage(gameMc, w);
            return;
        }
        rec.ownedArr(k)[i] = have - 1;
        d_.tank.onAddGoods(pic, n, k, int(i));
        d_.onSaveMassage();
        d_.panel.onChangeShowMassage();
        onSlotPop(*slot, "- 1");
    }
}

// The listener comes off first, so one window can buy at most once, even when a check below
// refuses. Nothing is changed until all the checks have passed.
void AquariumShop::onWindowsBuy(rt::Event* e) {
    auto* w = e ? dynamic_cast<WaterGameWindowMain*>(e->currentTarget) : _windowMc.get();
    if (w) w->off("buyClick", this, &AquariumShop::onWindowsBuy);
    auto& gameMc = d_.gameMc;
    const rt::Json* use = gameMc->findField("useNum");
    const rt::Json* buy = gameMc->findField("buyNum");
    const rt::Json* pic = gameMc->findField("kindsNum");
    if (!use || !buy || !pic || !use->is_number_integer() || !buy->is_number_integer() || !pic->is_number_integer())
        return;
    const long long useNum = use->get<long long>(), buyNum = buy->get<long long>();
    const int k = d_.panel.kind();
    const auto& kinds = d_.panel.kindsArr(k);
    auto at = std::find(kinds.begin(), kinds.end(), pic->get<int>());
    // The item must be one of the tab's, the total its price, and below the
    // gold held now.
    if (at == kinds.end() || buyNum <= 0) return;
    const size_t i = size_t(at - kinds.begin());
    auto& rec = d_.record;
    const long long gold = rec.gold();
    // At a price of 30, buyNum 3 must come with useNum 90. Gold of 91 is enough and 90 is not, so
    // a purchase always leaves some gold.
    if (useNum != buyNum * d_.panel.sellArr(k)[i] || useNum >= gold) return;
    const long long have = rec.owned(k, i);
    // The limit of 99 is tested against the count held now: 97 owned plus 3 bought is refused.
    if (have + buyNum > 99) return;
    rec.setGold(gold - useNum);
    d_.mainMc.onGoldMcEvent(gold - useNum, true, "- " + std::to_string(useNum));
    rec.ownedArr(k)[i] = have + buyNum;
    d_.onSaveMassage();
    d_.toSound.onMakeTipsSound("buySound");
}

} // namespace classes::waterGame
