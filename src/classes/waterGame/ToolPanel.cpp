/*
 * Runs the sliding shop panel: four kind tabs, six item slots, page arrows, a price or owned
 * switch and four tank buttons. Much of the state lives in clip fields: tabs hold kindsNum,
 * pageNum and MaxPageNum, slots hold the arrSet they show, and toolMc holds the mode in
 * massageStr. getKinds is the open tab, and paging and mode changes work from it. onInit must fill
 * these fields before the handlers that listen() attaches can rely on them. Picking another tank
 * has TankOnShow take down the old one and build the new.
 */
#include "classes/waterGame/ToolPanel.hpp"

#include <algorithm>

#include "classes/Shell.hpp"
#include "classes/StaticMassageMain.hpp"
#include "classes/waterGame/AquariumClips.hpp"
#include "classes/waterGame/AquariumItems.hpp"
#include "classes/waterGame/WaterGameMain.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Tween.hpp"

namespace classes::waterGame {

using namespace clips;
using SM = StaticMassageMain;

const char* const ToolPanel::kSlots[SLOTS] = {"goods_mc1", "goods_mc2", "goods_mc3",
                                              "goods_mc4", "goods_mc5", "goods_mc6"};
const char* const ToolPanel::kGrounds[4] = {"background_mc1", "background_mc2", "background_mc3", "background_mc4"};

namespace {
const char* const kTabs[] = {"kinds_btn1", "kinds_btn2", "kinds_btn3", "kinds_btn4"};
} // namespace

ToolPanel::ToolPanel(WaterGameMain& driver, rt::MovieClip& screen)
    : toolMc(screen.childAs<rt::MovieClip>("tool_mc")), d_(driver) {
    if (!toolMc) throw std::runtime_error("asset \"waterGame\" has no tool_mc");
    // Slid in, the panel's body runs on off the screen's side rather than
    // ending at a fitted stage's edge; its controls stay on the stage.
    for (const auto& c : toolMc->children())
        if (c->assetName == "water.panel") c->pastStage = true;
    // Pictures and prices are filled side by side, so one index means the same item in both lists.
    // The order of kItems therefore sets the order in the shop.
    for (const auto& item : kItems) {
        kinds_[index(item.tab)].push_back(item.pic);
        sells_[index(item.tab)].push_back(item.price);
    }
}

rt::MovieClip* ToolPanel::tool(const std::string& n) const {
    return dynamic_cast<rt::MovieClip*>(toolMc->childByName(n).get());
}

// A number outside 1 to 4 gives null, as does a button the panel lacks.
rt::MovieClip* ToolPanel::ground(int n) const { return n >= 1 && n <= 4 ? tool(kGrounds[n - 1]) : nullptr; }

// "sell" reads the price table, "get" the owned copy.
bool ToolPanel::tableValue(const std::string& mode, int k, size_t i, long long& v) const {
    // Any mode but "get" reads prices. False means i is past the list, and v is then left as it
    // was.
    if (mode == "get") {
        const auto& t = getArr(k);
        if (i >= t.size()) return false;
        v = t[i];
        return true;
    }
    const auto& t = sellArr(k);
    if (i >= t.size()) return false;
    v = t[i];
    return true;
}

void ToolPanel::onCopyGetArr() {
    for (int k = 1; k <= 4; ++k) {
        rt::Json& arr = d_.record.ownedArr(k);
        auto& copy = gets_[k - 1];
        // Rebuilt from scratch, so the copy holds the counts as they stand at this call.
        copy.clear();
        for (size_t i = 0; i < arr.size(); ++i) copy.push_back(d_.record.owned(k, i));
    }
}

void ToolPanel::onShowSlot(rt::MovieClip& slot, int kind, size_t i) {
    // The list is read without a check, so i must lie within the kind's list.
    const int pic = kindsArr(kind)[i];
    if (auto* mc = clipIn(slot, "mc")) mc->gotoAndStop(pic);
    if (auto* name = clipIn(slot, "name_mc")) name->gotoAndStop(pic);
    long long v = 0;
    const std::string mode = toolMc->findField("massageStr") ? toolMc->field("massageStr").get<std::string>() : "sell";
    if (tableValue(mode, kind, i, v)) setText(slot, "txt", std::to_string(v));
    // Remembered so that onMinuClickEvent can find the item again without knowing the page.
    slot.field("arrSet") = i;
}

void ToolPanel::onInit() {
    for (size_t s = 0; s < SLOTS; ++s) {
        auto* slot = tool(kSlots[s]);
        if (!slot) continue;
        slot->gotoAndStop(1);
        // Set before onShowSlot, which reads it to choose between price and owned count.
        toolMc->field("massageStr") = "sell";
        onShowSlot(*slot, 1, s);
    }
    for (int n = 1; n <= 4; ++n) {
        auto* g = ground(n);
        if (!g) continue;
        g->gotoAndStop(n);
        for (const char* m : {"hungry_mc", "boss_mc", "fish_mc", "dead_mc"}) showChild(*g, m, false);
        showChild(*g, "get_mc", true);
    }
    showChild(*toolMc, "left_btn", false);
    showChild(*toolMc, "right_btn", true);
    // The trash zone is found by a hit test in drag::trashUnder, so it needs no pointer events of
    // its own.
    if (auto dele = d_.gameMc->childByName("dele_mc")) dele->mouseEnabled = false;
    for (int k = 1; k <= 4; ++k)
        if (auto* tab = tool(kTabs[k - 1])) {
            tab->field("kindsNum") = k;
            tab->field("pageNum") = 1;
            tab->field("MaxPageNum") = items::pagesOf(k);
        }
    toolMc->field("massageStr") = "sell";
    getKinds = asShared<rt::MovieClip>(tool("kinds_btn1"));
    if (d_.tank.backGround()) d_.tank.backGround()->field("groundNum") = 1;
    // A hidden get_mc marks the tank on show, and onBackGroundClickEvent ignores a click on such a
    // button.
    if (auto* g = ground(1)) showChild(*g, "get_mc", false);
    if (getKinds) getKinds->gotoAndStop(2);
    if (auto* m = tool("minu_mc1")) m->gotoAndStop(1);
    if (auto* m = tool("minu_mc2")) m->gotoAndStop(2);
    const long long boss = d_.record.bossTank();
    // The boss sign needs both a tank for the boss and an out time of 0.
    if (boss != 0 && d_.record.bossOutTime() == 0)
        if (auto* g = ground(int(boss))) showChild(*g, "boss_mc", true);
    if (!d_.mainMc.soundBool())
        if (auto s = d_.gameMc->childAs<rt::MovieClip>("sound_mc")) s->gotoAndStop(2);
}

void ToolPanel::listen() {
    auto click = [&](rt::DisplayObject* o, void (ToolPanel::*fn)(rt::Event*)) {
        // A control missing from the panel is passed over.
        if (o) o->on(rt::ev::CLICK, this, fn);
    };
    click(tool("click_mc"), &ToolPanel::onToolOutClickEvent);
    click(toolMc->childByName("left_btn").get(), &ToolPanel::onLeftClickEvent);
    click(toolMc->childByName("right_btn").get(), &ToolPanel::onRightClickEvent);
    for (auto* n : kGrounds) click(tool(n), &ToolPanel::onBackGroundClickEvent);
    for (auto* n : kTabs) click(tool(n), &ToolPanel::onKindsClickEvent);
    click(tool("minu_mc1"), &ToolPanel::onMinuClickEvent);
    click(tool("minu_mc2"), &ToolPanel::onMinuClickEvent);
}

int ToolPanel::kindOf(const rt::DisplayObject* tab) const {
    const rt::Json* k = tab ? tab->findField("kindsNum") : nullptr;
    // A missing tab, or a field that is not an integer from 1 to 4, counts as kind 1, so the kind
    // lists are not indexed out of range.
    return k && k->is_number_integer() && k->get<int>() >= 1 && k->get<int>() <= 4 ? k->get<int>() : 1;
}

void ToolPanel::onToolOutClickEvent(rt::Event*) {
    d_.toSound.onMakeTipsSound("clickSound");
    // The side it is on decides the way: left of 0 it slides in to 10, otherwise out to -415. A
    // click during a slide goes by where the panel is at that moment.
    d_.mainMc.runtime().tweens().to(toolMc, rt::TweenProp::X, toolMc->x < 0 ? 10 : -415, 1.0, rt::Ease::QuadOut);
}

void ToolPanel::onKindsClickEvent(rt::Event* e) {
    auto* tab = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    if (!tab) return;
    const int k = kindOf(tab);
    for (auto* n : kTabs)
        if (auto* t = tool(n)) {
            t->gotoAndStop(1);
            // Pages are reset on all tabs, so a tab opened again starts at its first page.
            t->field("pageNum") = 1;
        }
    for (size_t s = 0; s < SLOTS; ++s) {
        auto* slot = tool(kSlots[s]);
        if (!slot) continue;
        slot->visible = true;
        if (s < kindsArr(k).size()) onShowSlot(*slot, k, s);
        else slot->visible = false;
    }
    getKinds = asShared<rt::MovieClip>(tab);
    // Must follow the loop above, which puts the tabs back to frame 1.
    tab->gotoAndStop(2);
    showChild(*toolMc, "left_btn", false);
    showChild(*toolMc, "right_btn", false);
    const rt::Json* pages = tab->findField("MaxPageNum");
    // The tab opens on page 1, so there is nothing to the left, and the right arrow shows just
    // when there are more pages.
    if (pages && pages->is_number_integer() && pages->get<int>() > 1) showChild(*toolMc, "right_btn", true);
    d_.toSound.onMakeTipsSound("clickSound");
}

void ToolPanel::onLeftClickEvent(rt::Event*) {
    if (!getKinds) return;
    getKinds->field("pageNum") = std::max(1, intOf(*getKinds, "pageNum", 1) - 1);
    onGetKindsMc();
    d_.toSound.onMakeTipsSound("clickSound");
}

void ToolPanel::onRightClickEvent(rt::Event*) {
    if (!getKinds) return;
    const int p = intOf(*getKinds, "pageNum", 1);
    const int max = intOf(*getKinds, "MaxPageNum", 1);
    // Held at the last page, as the left arrow is held at 1, so a click too many redraws the same
    // page.
    getKinds->field("pageNum") = std::min(max, p + 1);
    onGetKindsMc();
    d_.toSound.onMakeTipsSound("clickSound");
}

void ToolPanel::onGetKindsMc() {
    if (!getKinds) return;
    const int k = kindOf(getKinds.get());
    const int p = intOf(*getKinds, "pageNum", 1);
    const int max = intOf(*getKinds, "MaxPageNum", 1);
    // Tested first so that a kind with a single page, where p is also max, shows neither arrow.
    if (p <= 1) {
        showChild(*toolMc, "left_btn", false);
        showChild(*toolMc, "right_btn", max > 1);
    } else if (p >= max) {
        showChild(*toolMc, "left_btn", true);
        showChild(*toolMc, "right_btn", false);
    } else {
        showChild(*toolMc, "left_btn", true);
        showChild(*toolMc, "right_btn", true);
    }
    for (size_t s = 0; s < SLOTS; ++s) {
        auto* slot = tool(kSlots[s]);
        if (!slot) continue;
        slot->visible = true;
        // Slot 0 on page 2 is item 0 + 6 * 1 = 6, and slot 5 there is item 11.
        const size_t i = s + SLOTS * size_t(std::max(0, p - 1));
        if (i < kindsArr(k).size()) onShowSlot(*slot, k, i);
        else slot->visible = false;
    }
}

void ToolPanel::onMinuClickEvent(rt::Event* e) {
    // The button is known by the last digit of its name: 1 for prices, 2 for owned counts.
    const int m = e && e->currentTarget ? lastDigit(e->currentTarget->name) : 0;
    if (m != 1 && m != 2) return;
    toolMc->field("massageStr") = m == 1 ? "sell" : "get";
    // Of the two buttons, the chosen one stands at frame 1 and the other at frame 2.
    if (auto* t = tool("minu_mc1")) t->gotoAndStop(m == 1 ? 1 : 2);
    if (auto* t = tool("minu_mc2")) t->gotoAndStop(m == 1 ? 2 : 1);
    const int k = kindOf(getKinds.get());
    for (size_t s = 0; s < SLOTS; ++s) {
        auto* slot = tool(kSlots[s]);
        if (!slot) continue;
        slot->gotoAndStop(m);
        const rt::Json* at = slot->findField("arrSet");
        long long v = 0;
        // A hidden slot may still hold the index of an earlier tab or page. If that is past this
        // kind's list, the lookup fails and its text stays.
        if (at && at->is_number_integer() && tableValue(m == 1 ? "sell" : "get", k, at->get<size_t>(), v))
            setText(*slot, "txt", std::to_string(v));
    }
    d_.toSound.onMakeTipsSound("clickSound");
}

void ToolPanel::onBackGroundClickEvent(rt::Event* e) {
    d_.toSound.onMakeTipsSound("clickSound");
    auto* g = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    if (!g) return;
    auto get = g->childByName("get_mc");
    if (!get || !get->visible) return;
    const int n = lastDigit(g->name);
    if (n < 1 || n > 4) return;
    // The signs are all shown again before the chosen one is hidden, so exactly one tank is marked
    // as on show.
    for (auto* name : kGrounds)
        if (auto* t = tool(name)) showChild(*t, "get_mc", true);
    get->visible = false;
    // The old tank has to go first: both calls work on the same addMc layer, and the teardown
    // empties it.
    d_.tank.onDeleBackGroundAllThings();
    d_.tank.onAddBackGroundAllThings(n);
}

void ToolPanel::onSetCounters() {
    // Stands in for a tank without a list, so its counter is worked out from an empty one.
    static const rt::Json empty = rt::Json::array();
    const int n = d_.tank.groundNum();
    const rt::Json* f = d_.record.groundArr(n, true);
    const rt::Json* g = d_.record.groundArr(n, false);
    if (auto* c = tool("fishNum_mc"))
        setText(*c, "num_txt", std::to_string(AquariumRecord::countIn(f ? *f : empty, 1)));
    if (auto* c = tool("goodsNum_mc"))
        setText(*c, "num_txt", std::to_string(AquariumRecord::countIn(g ? *g : empty, 3)));
}

void ToolPanel::onChangeShowMassage() {
    onSetCounters();
    // Redraws the open tab at its current page, so a refresh does not send the child back to page
    // 1.
    onGetKindsMc();
}

} // namespace classes::waterGame
