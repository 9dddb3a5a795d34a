#include "classes/waterGame/WaterGameMain.hpp"

#include <algorithm>
#include <cmath>

#include "classes/Shell.hpp"
#include "classes/StaticMassageMain.hpp"
#include "classes/food.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"
#include "classes/tool/RecordField.hpp"
#include "classes/waterGame/AquariumMc.hpp"
#include "classes/waterGame/BossMain.hpp"
#include "classes/waterGame/FishMain.hpp"
#include "classes/waterGame/GoodsMain.hpp"
#include "classes/waterGame/WaterGameWindowMain.hpp"
#include "runtime/Library.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/TextField.hpp"
#include "runtime/Tween.hpp"

namespace classes::waterGame {

using tool::AddClipMain;
using SM = StaticMassageMain;
using Target = tool::PlayToFrame::Target;

namespace {
rt::Runtime& runtime() { return rt::Runtime::current(); }

const char* const kSlots[] = {"goods_mc1", "goods_mc2", "goods_mc3", "goods_mc4", "goods_mc5", "goods_mc6"};
const char* const kTabs[] = {"kinds_btn1", "kinds_btn2", "kinds_btn3", "kinds_btn4"};
const char* const kGrounds[] = {"background_mc1", "background_mc2", "background_mc3", "background_mc4"};
const size_t kKindLength[] = {13, 1, 9, 14};

// The digit that ends an instance name ("background_mc3" gives 3), or 0.
int lastDigit(const std::string& name) {
    return !name.empty() && name.back() >= '1' && name.back() <= '9' ? name.back() - '0' : 0;
}

using tool::RecordField;

// A count or a clock second: a whole number 0 or more, else 0.
long long numAt(const rt::Json* arr, size_t i) {
    if (!arr || !arr->is_array() || i >= arr->size()) return 0;
    return RecordField::whole((*arr)[i], 0);
}

bool deadOf(const rt::Json& e) {
    auto it = e.find("deadBool");
    return it != e.end() && it->is_boolean() && it->get<bool>();
}

double numField(const rt::Json& e, const char* key, double fallback) {
    auto it = e.find(key);
    return it != e.end() && it->is_number() ? it->get<double>() : fallback;
}

// A saved place of the boss or of the fish it holds: on the stage, else the fallback.
double placeField(const rt::Json& e, const char* key, double fallback, double hi) {
    const double v = numField(e, key, fallback);
    return v >= 0 && v <= hi ? v : fallback;
}

int intField(const rt::Json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_number_integer() ? it->get<int>() : -1;
}

void showChild(rt::Container& c, const char* n, bool v) {
    if (auto o = c.childByName(n)) o->visible = v;
}

rt::MovieClip* clipIn(rt::Container& c, const char* n) { return dynamic_cast<rt::MovieClip*>(c.childByName(n).get()); }

void setText(rt::Container& c, const char* n, const std::string& t) {
    if (auto* tf = dynamic_cast<rt::TextField*>(c.childByName(n).get())) tf->setText(t);
}

template <class T> std::shared_ptr<T> asShared(rt::DisplayObject* o) {
    return o ? std::dynamic_pointer_cast<T>(o->shared_from_this()) : nullptr;
}
} // namespace

// ---------------------------------------------------------------- construction

WaterGameMain::WaterGameMain(Shell& main, std::shared_ptr<rt::MovieClip> screen)
    : gameMc(std::move(screen)), fishMaxNum(SM::FISHMAX_NUM), goodsMaxNum(SM::GOODSMAX_NUM),
      fishKindsNum(SM::FISHKINDS_NUM), mainMc(main), kinds1Arr(SM::KINDS_BTN1_FRAME_ARRAY),
      kinds2Arr(SM::KINDS_BTN2_FRAME_ARRAY), kinds3Arr(SM::KINDS_BTN3_FRAME_ARRAY),
      kinds4Arr(SM::KINDS_BTN4_FRAME_ARRAY), sell1Arr(SM::KINDS_BTN1_SELL_ARRAY), sell2Arr(SM::KINDS_BTN2_SELL_ARRAY),
      sell3Arr(SM::KINDS_BTN3_SELL_ARRAY), sell4Arr(SM::KINDS_BTN4_SELL_ARRAY) {
    // 1. the screen and its panel
    toolMc = gameMc->childAs<rt::MovieClip>("tool_mc");
    if (!toolMc) throw std::runtime_error("asset \"waterGame\" has no tool_mc");
    // 2. the owned stock
    onCopyGetArr();
    // 3. tank 1
    onAddBackGroundAllThings(1);
    // 4. going to the background leaves for the home menu: the shell calls onBackground
    // 5, 6. the panel and its listeners
    onInit();
    onListen(true);
}

WaterGameMain::~WaterGameMain() {
    if (!_left) onListen(false);
    if (_windowMc) _windowMc->onCloseQuiet();
}

rt::Json& WaterGameMain::record() const {
    if (!mainMc.record().is_object()) mainMc.record() = rt::Json::object();
    return mainMc.record();
}

rt::MovieClip* WaterGameMain::tool(const std::string& n) const {
    return dynamic_cast<rt::MovieClip*>(toolMc->childByName(n).get());
}

const std::vector<int>& WaterGameMain::kindsArr(int k) const {
    switch (k) {
    case 1: return kinds1Arr;
    case 2: return kinds2Arr;
    case 3: return kinds3Arr;
    default: return kinds4Arr;
    }
}
const std::vector<int>& WaterGameMain::sellArr(int k) const {
    switch (k) {
    case 1: return sell1Arr;
    case 2: return sell2Arr;
    case 3: return sell3Arr;
    default: return sell4Arr;
    }
}
const std::vector<long long>& WaterGameMain::getArr(int k) const {
    switch (k) {
    case 1: return get1Arr;
    case 2: return get2Arr;
    case 3: return get3Arr;
    default: return get4Arr;
    }
}

// "sell" reads the price table, "get" the owned copy.
bool WaterGameMain::tableValue(const std::string& mode, int k, size_t i, long long& v) const {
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

rt::Json& WaterGameMain::ownedArr(int k) {
    rt::Json& rec = record();
    const std::string key = "myGet" + std::to_string(k) + "Arr";
    rt::Json& arr = rec[key];
    if (!arr.is_array()) arr = rt::Json::array();
    // An older or hand-made record may be short or hold other things: every
    // item of the kind has a whole count.
    while (arr.size() < kKindLength[k - 1]) arr.push_back(0);
    for (size_t i = 0; i < arr.size(); ++i)
        if (!arr[i].is_number_integer() || arr[i].get<long long>() < 0) arr[i] = numAt(&arr, i);
    return arr;
}

long long WaterGameMain::owned(int k, size_t i) const {
    const rt::Json& rec = record();
    auto it = rec.find("myGet" + std::to_string(k) + "Arr");
    return it == rec.end() ? 0 : numAt(&*it, i);
}

void WaterGameMain::onCopyGetArr() {
    std::vector<long long>* copies[] = {&get1Arr, &get2Arr, &get3Arr, &get4Arr};
    for (int k = 1; k <= 4; ++k) {
        rt::Json& arr = ownedArr(k);
        copies[k - 1]->clear();
        for (size_t i = 0; i < arr.size(); ++i) copies[k - 1]->push_back(numAt(&arr, i));
    }
}

long long WaterGameMain::goldNum() const { return RecordField::gold(record()); }

long long WaterGameMain::clockNow() const { return mainMc.playSeconds(); }
long long WaterGameMain::clockStamp() const { return std::max(1LL, clockNow()); }

void WaterGameMain::setEatTime(int n, long long t) {
    rt::Json& arr = record()["fishEatTimeArr"];
    if (!arr.is_array()) arr = rt::Json::array();
    while (arr.size() < 4) arr.push_back(0);
    arr[size_t(n - 1)] = t;
}

bool WaterGameMain::isHungry(int n) const {
    const rt::Json& rec = record();
    auto it = rec.find("fishEatTimeArr");
    const long long fed = it == rec.end() ? 0 : numAt(&*it, size_t(n - 1));
    return fed == 0 || clockNow() - fed >= SM::HUNGRY_TIME;
}

int WaterGameMain::groundNum() const {
    if (!_backGround) return 1;
    const rt::Json* g = _backGround->findField("groundNum");
    return g && g->is_number_integer() ? g->get<int>() : 1;
}

const rt::Json* WaterGameMain::groundArr(int n, bool fish) const { return groundArrIn(record(), n, fish); }

const rt::Json* WaterGameMain::groundArrIn(const rt::Json& rec, int n, bool fish) {
    // Read on every tick: the keys are made once.
    static const std::string keys[2][4] = {
        {"myGround1GoodsArr", "myGround2GoodsArr", "myGround3GoodsArr", "myGround4GoodsArr"},
        {"myGround1FishArr", "myGround2FishArr", "myGround3FishArr", "myGround4FishArr"}};
    if (n < 1 || n > 4 || !rec.is_object()) return nullptr;
    auto it = rec.find(keys[fish][n - 1]);
    return it != rec.end() && it->is_array() ? &*it : nullptr;
}

rt::Json& WaterGameMain::groundArrForWrite(int n, bool fish) {
    rt::Json& arr = record()["myGround" + std::to_string(n) + (fish ? "FishArr" : "GoodsArr")];
    if (!arr.is_array()) arr = rt::Json::array();
    return arr;
}

bool WaterGameMain::isFishEntry(const rt::Json& e) {
    const int j = e.is_object() ? intField(e, "jumpNum") : -1;
    return j >= 1 && j <= SM::FISHKINDS_NUM;
}

bool WaterGameMain::isGoodsEntry(const rt::Json& e) {
    const int j = e.is_object() ? intField(e, "jumpNum") : -1;
    return j >= 15 && j <= 23;
}

// ---------------------------------------------------------------- counting

unsigned WaterGameMain::onGetArrAllNum(const rt::Json& arr, int kind) {
    unsigned n = 0;
    if (arr.is_array())
        for (const auto& e : arr) n += (kind != 3 && isFishEntry(e)) || (kind != 1 && isGoodsEntry(e));
    return n;
}

bool WaterGameMain::onAllFishDead(const rt::Json& arr) {
    unsigned dead = 0;
    if (arr.is_array())
        for (const auto& e : arr) dead += isFishEntry(e) && deadOf(e);
    return dead == onGetArrAllNum(arr, 1);
}

bool WaterGameMain::onFindAliveFish(const rt::Json& arr, bool allGrounds) const {
    if (!allGrounds) return onGetArrAllNum(arr, 1) != 0 && !onAllFishDead(arr);
    static const rt::Json empty = rt::Json::array();
    for (int t = 1; t <= 4; ++t) {
        const rt::Json* a = groundArr(t, true);
        if (onFindAliveFish(a ? *a : empty, false)) return true;
    }
    return false;
}

// ---------------------------------------------------------------- panel

void WaterGameMain::onShowSlot(rt::MovieClip& slot, int kind, size_t i) {
    const int pic = kindsArr(kind)[i];
    if (auto* mc = clipIn(slot, "mc")) mc->gotoAndStop(pic);
    if (auto* name = clipIn(slot, "name_mc")) name->gotoAndStop(pic);
    long long v = 0;
    const std::string mode = toolMc->findField("massageStr") ? toolMc->field("massageStr").get<std::string>() : "sell";
    if (tableValue(mode, kind, i, v)) setText(slot, "txt", std::to_string(v));
    slot.field("arrSet") = i;
}

void WaterGameMain::onInit() {
    for (size_t s = 0; s < 6; ++s) {
        auto* slot = tool(kSlots[s]);
        if (!slot) continue;
        slot->gotoAndStop(1);
        toolMc->field("massageStr") = "sell";
        onShowSlot(*slot, 1, s);
    }
    for (int n = 1; n <= 4; ++n) {
        auto* g = tool(kGrounds[n - 1]);
        if (!g) continue;
        g->gotoAndStop(n);
        for (const char* m : {"hungry_mc", "boss_mc", "fish_mc", "dead_mc"}) showChild(*g, m, false);
        showChild(*g, "get_mc", true);
    }
    showChild(*toolMc, "left_btn", false);
    showChild(*toolMc, "right_btn", true);
    if (auto dele = gameMc->childByName("dele_mc")) dele->mouseEnabled = false;
    const int pages[] = {3, 1, 2, 3};
    for (int k = 1; k <= 4; ++k)
        if (auto* tab = tool(kTabs[k - 1])) {
            tab->field("kindsNum") = k;
            tab->field("pageNum") = 1;
            tab->field("MaxPageNum") = pages[k - 1];
        }
    toolMc->field("massageStr") = "sell";
    getKinds = asShared<rt::MovieClip>(tool("kinds_btn1"));
    if (_backGround) _backGround->field("groundNum") = 1;
    if (auto* g = tool("background_mc1")) showChild(*g, "get_mc", false);
    if (getKinds) getKinds->gotoAndStop(2);
    if (auto* m = tool("minu_mc1")) m->gotoAndStop(1);
    if (auto* m = tool("minu_mc2")) m->gotoAndStop(2);
    const long long boss = bossTank();
    if (boss != 0 && recordNum("bossOutTime") == 0)
        if (auto* g = tool(kGrounds[boss - 1])) showChild(*g, "boss_mc", true);
    if (!mainMc.soundBool())
        if (auto s = gameMc->childAs<rt::MovieClip>("sound_mc")) s->gotoAndStop(2);
}

void WaterGameMain::onListen(bool attach) {
    auto click = [&](rt::DisplayObject* o, void (WaterGameMain::*fn)(rt::Event*)) {
        if (!o) return;
        attach ? o->on(rt::ev::CLICK, this, fn) : o->off(rt::ev::CLICK, this, fn);
    };
    click(tool("click_mc"), &WaterGameMain::onToolOutClickEvent);
    click(toolMc->childByName("left_btn").get(), &WaterGameMain::onLeftClickEvent);
    click(toolMc->childByName("right_btn").get(), &WaterGameMain::onRightClickEvent);
    for (auto* n : kGrounds) click(tool(n), &WaterGameMain::onBackGroundClickEvent);
    for (auto* n : kTabs) click(tool(n), &WaterGameMain::onKindsClickEvent);
    click(tool("minu_mc1"), &WaterGameMain::onMinuClickEvent);
    click(tool("minu_mc2"), &WaterGameMain::onMinuClickEvent);
    for (auto* n : kSlots) click(tool(n), &WaterGameMain::onGoodsClickEvent);
    click(gameMc->childByName("sound_mc").get(), &WaterGameMain::onSoundClickEvent);
    click(gameMc->childByName("minu_btn").get(), &WaterGameMain::onLobbyMinuClickEvent);
    click(gameMc->childByName("getBack_btn").get(), &WaterGameMain::onGetBackLobbyEvent);
    if (attach) gameMc->on(rt::ev::ENTER_FRAME, this, &WaterGameMain::onGameEvent);
    else gameMc->off(rt::ev::ENTER_FRAME, this, &WaterGameMain::onGameEvent);
}

int WaterGameMain::kindOf(const rt::DisplayObject* tab) const {
    const rt::Json* k = tab ? tab->findField("kindsNum") : nullptr;
    return k && k->is_number_integer() && k->get<int>() >= 1 && k->get<int>() <= 4 ? k->get<int>() : 1;
}

void WaterGameMain::onToolOutClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    runtime().tweens().to(toolMc, rt::TweenProp::X, toolMc->x < 0 ? 10 : -415, 1.0, rt::Ease::QuadOut);
}

void WaterGameMain::onKindsClickEvent(rt::Event* e) {
    auto* tab = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    if (!tab) return;
    const int k = kindOf(tab);
    for (auto* n : kTabs)
        if (auto* t = tool(n)) {
            t->gotoAndStop(1);
            t->field("pageNum") = 1;
        }
    for (size_t s = 0; s < 6; ++s) {
        auto* slot = tool(kSlots[s]);
        if (!slot) continue;
        slot->visible = true;
        if (s < kindsArr(k).size()) onShowSlot(*slot, k, s);
        else slot->visible = false;
    }
    getKinds = asShared<rt::MovieClip>(tab);
    tab->gotoAndStop(2);
    showChild(*toolMc, "left_btn", false);
    showChild(*toolMc, "right_btn", false);
    const rt::Json* pages = tab->findField("MaxPageNum");
    if (pages && pages->is_number_integer() && pages->get<int>() > 1) showChild(*toolMc, "right_btn", true);
    toSound.onMakeTipsSound("clickSound");
}

void WaterGameMain::onLeftClickEvent(rt::Event*) {
    if (!getKinds) return;
    const int p = getKinds->field("pageNum").is_number_integer() ? getKinds->field("pageNum").get<int>() : 1;
    getKinds->field("pageNum") = std::max(1, p - 1);
    onGetKindsMc();
    toSound.onMakeTipsSound("clickSound");
}

void WaterGameMain::onRightClickEvent(rt::Event*) {
    if (!getKinds) return;
    const int p = getKinds->field("pageNum").is_number_integer() ? getKinds->field("pageNum").get<int>() : 1;
    const int max = getKinds->field("MaxPageNum").is_number_integer() ? getKinds->field("MaxPageNum").get<int>() : 1;
    getKinds->field("pageNum") = std::min(max, p + 1);
    onGetKindsMc();
    toSound.onMakeTipsSound("clickSound");
}

void WaterGameMain::onGetKindsMc() {
    if (!getKinds) return;
    const int k = kindOf(getKinds.get());
    const int p = getKinds->field("pageNum").is_number_integer() ? getKinds->field("pageNum").get<int>() : 1;
    const int max = getKinds->field("MaxPageNum").is_number_integer() ? getKinds->field("MaxPageNum").get<int>() : 1;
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
    for (size_t s = 0; s < 6; ++s) {
        auto* slot = tool(kSlots[s]);
        if (!slot) continue;
        slot->visible = true;
        const size_t i = s + 6 * size_t(std::max(0, p - 1));
        if (i < kindsArr(k).size()) onShowSlot(*slot, k, i);
        else slot->visible = false;
    }
}

void WaterGameMain::onMinuClickEvent(rt::Event* e) {
    const int m = e && e->currentTarget ? lastDigit(e->currentTarget->name) : 0;
    if (m != 1 && m != 2) return;
    toolMc->field("massageStr") = m == 1 ? "sell" : "get";
    if (auto* t = tool("minu_mc1")) t->gotoAndStop(m == 1 ? 1 : 2);
    if (auto* t = tool("minu_mc2")) t->gotoAndStop(m == 1 ? 2 : 1);
    const int k = kindOf(getKinds.get());
    for (size_t s = 0; s < 6; ++s) {
        auto* slot = tool(kSlots[s]);
        if (!slot) continue;
        slot->gotoAndStop(m);
        const rt::Json* at = slot->findField("arrSet");
        long long v = 0;
        if (at && at->is_number_integer() && tableValue(m == 1 ? "sell" : "get", k, at->get<size_t>(), v))
            setText(*slot, "txt", std::to_string(v));
    }
    toSound.onMakeTipsSound("clickSound");
}

void WaterGameMain::onBackGroundClickEvent(rt::Event* e) {
    toSound.onMakeTipsSound("clickSound");
    auto* g = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    if (!g) return;
    auto get = g->childByName("get_mc");
    if (!get || !get->visible) return;
    const int n = lastDigit(g->name);
    if (n < 1 || n > 4) return;
    for (auto* name : kGrounds)
        if (auto* t = tool(name)) showChild(*t, "get_mc", true);
    get->visible = false;
    onDeleBackGroundAllThings();
    onAddBackGroundAllThings(n);
}

void WaterGameMain::onSoundClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    gameMc->dispatch("soundClick");
    if (auto s = gameMc->childAs<rt::MovieClip>("sound_mc")) s->gotoAndStop(s->currentFrame() == 1 ? 2 : 1);
}

void WaterGameMain::onLobbyMinuClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    gameMc->dispatch("minuClick");
}

void WaterGameMain::onGetBackLobbyEvent(rt::Event*) { onGetBackLobby(); }

void WaterGameMain::onCloseWindow() {
    if (_windowMc) _windowMc->onCloseQuiet();
}

void WaterGameMain::onGetBackLobby() {
    if (_left) return;
    _left = true;
    // An open window goes quietly: its hold stops and it answers nothing.
    onCloseWindow();
    onDeleBackGroundAllThings();
    onListen(false);
    gameMc->dispatch("backLobby");
}

bool WaterGameMain::onOverlayHome() {
    onGetBackLobby();
    return true;
}

void WaterGameMain::onBackground() {
    Shell& shell = mainMc;
    onGetBackLobby();
    // The home menu started its music while the app is away; the shell's
    // foreground handler resumes it.
    shell.onStopMusic();
}

void WaterGameMain::onLeave() {
    if (_left) return;
    _left = true;
    onCloseWindow();
    onDeleBackGroundAllThings();
    onListen(false);
}

void WaterGameMain::onSetCounters() {
    static const rt::Json empty = rt::Json::array();
    const int n = groundNum();
    const rt::Json* f = groundArr(n, true);
    const rt::Json* g = groundArr(n, false);
    if (auto* c = tool("fishNum_mc")) setText(*c, "num_txt", std::to_string(onGetArrAllNum(f ? *f : empty, 1)));
    if (auto* c = tool("goodsNum_mc")) setText(*c, "num_txt", std::to_string(onGetArrAllNum(g ? *g : empty, 3)));
}

void WaterGameMain::onChangeShowMassage() {
    onSetCounters();
    onGetKindsMc();
}

void WaterGameMain::onSaveMassage() {
    mainMc.onSaveMessage("test");
    mainMc.onLoadMessage("test");
    onCopyGetArr();
}

// ---------------------------------------------------------------- the tank on show

void WaterGameMain::onListenItem(rt::MovieClip& item, bool fish, bool attach) {
    if (attach) {
        item.on("deleBuyMc", this, &WaterGameMain::onDeleBuyMc);
        fish ? item.on("deadDrag", this, &WaterGameMain::onChangeFishDeadX)
             : item.on("saveSet", this, &WaterGameMain::onChangeGoodsSetSave);
    } else {
        item.off("deleBuyMc", this, &WaterGameMain::onDeleBuyMc);
        fish ? item.off("deadDrag", this, &WaterGameMain::onChangeFishDeadX)
             : item.off("saveSet", this, &WaterGameMain::onChangeGoodsSetSave);
    }
}

std::vector<ShownSoon> WaterGameMain::tankPictures(const rt::Json& rec, int n) {
    std::vector<ShownSoon> v;
    auto add = [&](ShownSoon s) {
        if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(std::move(s));
    };
    if (const rt::Json* f = groundArrIn(rec, n, true))
        for (const auto& e : *f)
            if (isFishEntry(e)) add({"classes.waterGame.FishMain", intField(e, "jumpNum"), true});
    if (const rt::Json* g = groundArrIn(rec, n, false))
        for (const auto& e : *g)
            if (isGoodsEntry(e)) add({"classes.waterGame.GoodsMain", intField(e, "jumpNum")});
    // The backdrop last: one big picture, quick to draw for its size.
    v.push_back({"waterGame" + std::to_string(n)});
    return v;
}

std::vector<ShownSoon> WaterGameMain::shownSoon() const {
    std::vector<ShownSoon> v;
    if (_left || !toolMc) return v;
    for (int t = 1; t <= 4; ++t) {
        auto* g = tool(kGrounds[t - 1]);
        auto get = g ? g->childByName("get_mc") : nullptr;
        if (get && get->visible && t != groundNum())
            for (auto& s : tankPictures(record(), t)) v.push_back(std::move(s));
    }
    return v;
}

void WaterGameMain::onAddBackGroundAllThings(int n) {
    auto add = gameMc->childAs<rt::Container>("addMc");
    if (!add) throw std::runtime_error("asset \"waterGame\" has no addMc");
    // Copies: the walk below must not hold references into the record.
    const rt::Json* fp = groundArr(n, true);
    const rt::Json* gp = groundArr(n, false);
    const rt::Json fishArr = fp ? *fp : rt::Json::array();
    const rt::Json goodsArr = gp ? *gp : rt::Json::array();
    _backGround = AddClipMain::sceneLoadHandler(*add, "waterGame" + std::to_string(n), 0, 0);
    _backGround->field("groundNum") = n;
    onSetCounters();
    const rt::Json& rec = record();
    const long long boss = bossTank();
    const rt::Json* bossArr = rec.contains("bossArr") && rec["bossArr"].is_array() && !rec["bossArr"].empty()
                                  ? &rec["bossArr"].back()
                                  : nullptr;
    const bool hungry = isHungry(n);
    for (const auto& e : fishArr) {
        if (!isFishEntry(e)) continue;
        auto fish = std::dynamic_pointer_cast<FishMain>(AddClipMain::sceneLoadHandler(
            *add, "classes.waterGame.FishMain", runtime().random() * 824 + 100, runtime().random() * 650));
        if (!fish) continue;
        onListenItem(*fish, true, true);
        const int jump = intField(e, "jumpNum");
        fish->onAddFish();
        fish->onGetNum(jump, std::max(0, intField(e, "fishMcArrSet")), 1, std::max(0, intField(e, "goodsArrSet")));
        fish->gotoAndStop(jump);
        if (boss == n && bossArr && bossArr->is_object() && bossArr->contains("fishMassage") &&
            RecordField::whole(*bossArr, "fishMassage", -1) == fish->allArrSetNum) {
            fish->x = placeField(*bossArr, "fishX", fish->x, rt::Stage::WIDTH);
            fish->y = placeField(*bossArr, "fishY", fish->y, rt::Stage::HEIGHT);
        }
        if (hungry)
            if (auto h = fish->childAs<rt::MovieClip>("hungry_mc")) {
                h->visible = true;
                h->play();
            }
        if (deadOf(e)) {
            showChild(*fish, "mc", false);
            showChild(*fish, "hungry_mc", false);
            showChild(*fish, "dead_mc", true);
            fish->x = numField(e, "deadX", 512);
            fish->y = 740;
        }
    }
    std::shared_ptr<GoodsMain> last;
    for (const auto& e : goodsArr) {
        if (!isGoodsEntry(e)) continue;
        auto goods = std::dynamic_pointer_cast<GoodsMain>(AddClipMain::sceneLoadHandler(*add, "classes.waterGame.GoodsMain"));
        if (!goods) continue;
        onListenItem(*goods, false, true);
        const int jump = intField(e, "jumpNum");
        goods->onAddGoods();
        goods->onGetNum(jump, std::max(0, intField(e, "goodsMcArrSet")), 3, std::max(0, intField(e, "goodsArrSet")));
        goods->x = numField(e, "thisX", 750);
        goods->y = numField(e, "thisY", 700);
        goods->gotoAndStop(jump);
        last = goods;
    }
    if (last) last->onChangeDepth();
    if (boss == n) {
        const rt::Json& r2 = record();
        const bool none = !r2.contains("bossArr") || !r2["bossArr"].is_array() || r2["bossArr"].empty();
        if (none && recordNum("bossOutTime") == 0) onAddBoss();
        else if (!none) onRestoreBoss(rt::Json(r2["bossArr"].back()));
    }
}

long long WaterGameMain::recordNum(const char* key) const { return RecordField::whole(record(), key, 0); }

// The tank the boss is due in or is in, 1 to 4; 0 for none (or a damaged value).
long long WaterGameMain::bossTank() const { return RecordField::whole(record(), "getBoss", 0, 0, 4); }

void WaterGameMain::onDeleBackGroundAllThings() {
    if (_foodMc) toFrame.onStopMcEnter(*_foodMc);
    if (_bossMc) {
        static const rt::Json empty = rt::Json::array();
        const rt::Json* f = groundArr(groundNum(), true);
        if (!onFindAliveFish(f ? *f : empty)) {
            // No fish left to hunt here: the boss is gone for good.
            auto boss = _bossMc;
            rt::Event e;
            e.type = "deleBoss";
            e.currentTarget = boss.get();
            onDeleBoss(&e);
            record()["bossOutTime"] = clockStamp();
            if (auto* g = tool(kGrounds[groundNum() - 1])) showChild(*g, "boss_mc", false);
        } else {
            onListenBoss(*_bossMc, false);
        }
    }
    auto add = gameMc->childAs<rt::Container>("addMc");
    if (add) {
        while (add->numChildren() > 0) {
            auto c = add->childAt(0);
            if (auto* item = dynamic_cast<AquariumMc*>(c.get())) {
                if (auto* mc = dynamic_cast<rt::MovieClip*>(c.get()))
                    if (mc->totalFrames() == int(fishKindsNum) || dynamic_cast<GoodsMain*>(c.get()))
                        onListenItem(*mc, dynamic_cast<FishMain*>(c.get()) != nullptr, false);
                item->onDeleThisEvent();
            }
            add->removeChild(c.get());
        }
    }
    _foodMc.reset();
    _bossMc.reset();
    _deleMc.reset();
    if (auto dele = gameMc->childAs<rt::MovieClip>("dele_mc")) dele->gotoAndStop(1);
    if (toSound._tgSoundIn) toSound.onStopTipsSound();
}

// ---------------------------------------------------------------- the shop

std::shared_ptr<WaterGameWindowMain> WaterGameMain::onOpenWindow(const std::string& label) {
    auto w = std::dynamic_pointer_cast<WaterGameWindowMain>(
        AddClipMain::sceneLoadHandler(*gameMc, "classes.waterGame.WaterGameWindowMain", 0, 0));
    if (!w) throw std::runtime_error("asset \"classes.waterGame.WaterGameWindowMain\" is not the window class");
    w->gotoAndStop(label);
    _windowMc = w;
    return w;
}

void WaterGameMain::onSlotPop(rt::MovieClip& slot, const std::string& text) {
    auto pop = slot.childAs<rt::MovieClip>("num_mc");
    if (!pop) return;
    if (auto mc = pop->childAs<rt::Container>("mc")) setText(*mc, "num_txt", text);
    pop->gotoAndPlay(2);
}

void WaterGameMain::onGoodsClickEvent(rt::Event* e) {
    // A window's backdrop covers the panel; a tap that still arrives waits.
    if (_windowMc && _windowMc->isOpen()) return;
    auto* slot = e ? dynamic_cast<rt::MovieClip*>(e->currentTarget) : nullptr;
    if (!slot) return;
    toSound.onMakeTipsSound("clickSound");
    const int k = kindOf(getKinds.get());
    const rt::Json* at = slot->findField("arrSet");
    if (!at || !at->is_number_integer() || at->get<long long>() < 0) return;
    const size_t i = at->get<size_t>();
    if (i >= kindsArr(k).size()) return;
    const int pic = kindsArr(k)[i];
    const long long have = owned(k, i);
    if (slot->currentFrame() == 1) {
        auto w = onOpenWindow("sell");
        w->onAddMessage(gameMc, w);
        gameMc->field("useNum") = 0;
        gameMc->field("buyNum") = 0;
        gameMc->field("kindsNum") = pic;
        w->openNum = 0;
        w->buyMaxNum = unsigned(std::max(0LL, 99 - have));
        w->goldMaxNum = goldNum();
        w->on("buyClick", this, &WaterGameMain::onWindowsBuy);
        setText(*w, "all_txt", "0");
        if (auto* t = dynamic_cast<rt::TextField*>(slot->childByName("txt").get())) setText(*w, "gold_txt", t->text());
        setText(*w, "have_txt", std::to_string(have));
        showChild(*w, "lissGold_mc", false);
        if (auto* mc = clipIn(*w, "mc")) mc->gotoAndStop(pic);
        if (auto* mc = clipIn(*w, "name_mc")) mc->gotoAndStop(pic);
        return;
    }
    if (have == 0) {
        auto w = onOpenWindow("needBuy");
        if (auto* mc = clipIn(*w, "mc")) mc->gotoAndStop(pic);
        w->onAddMessage(gameMc, w);
        return;
    }
    toSound.onMakeTipsSound("addGoodsSound");
    const int n = groundNum();
    static const rt::Json empty = rt::Json::array();
    if (k == 1) {
        const rt::Json* f = groundArr(n, true);
        const unsigned count = onGetArrAllNum(f ? *f : empty, 1);
        if (count >= fishMaxNum) {
            auto w = onOpenWindow("fishMas");
            w->onAddMessage(gameMc, w);
            return;
        }
        ownedArr(1)[i] = have - 1;
        if (count == 0) setEatTime(n, clockStamp());
        if (!onFindAliveFish(empty, true)) record()["bossOutTime"] = clockStamp();
        onAddFish(pic, n, 1, int(i));
        onSaveMassage();
        onChangeShowMassage();
        onSlotPop(*slot, "- 1");
    } else if (k == 2) {
        onAddFood(*slot);
    } else if (k == 3) {
        const rt::Json* g = groundArr(n, false);
        if (onGetArrAllNum(g ? *g : empty, 3) >= goodsMaxNum) {
            auto w = onOpenWindow("goodsMas");
            w->onAddMessage(gameMc, w);
            return;
        }
        ownedArr(3)[i] = have - 1;
        onAddGoods(pic, n, 3, int(i));
        onSaveMassage();
        onChangeShowMassage();
        onSlotPop(*slot, "- 1");
    }
}

void WaterGameMain::onWindowsBuy(rt::Event* e) {
    auto* w = e ? dynamic_cast<WaterGameWindowMain*>(e->currentTarget) : _windowMc.get();
    if (w) w->off("buyClick", this, &WaterGameMain::onWindowsBuy);
    const rt::Json* use = gameMc->findField("useNum");
    const rt::Json* buy = gameMc->findField("buyNum");
    const rt::Json* pic = gameMc->findField("kindsNum");
    if (!use || !buy || !pic || !use->is_number_integer() || !buy->is_number_integer() || !pic->is_number_integer())
        return;
    const long long useNum = use->get<long long>(), buyNum = buy->get<long long>();
    const int k = kindOf(getKinds.get());
    const auto& kinds = kindsArr(k);
    auto at = std::find(kinds.begin(), kinds.end(), pic->get<int>());
    // The item must be one of the tab's, the total its price, and below the
    // gold held now.
    if (at == kinds.end() || buyNum <= 0) return;
    const size_t i = size_t(at - kinds.begin());
    const long long gold = goldNum();
    if (useNum != buyNum * sellArr(k)[i] || useNum >= gold) return;
    const long long have = owned(k, i);
    if (have + buyNum > 99) return;
    record()["goldNum"] = gold - useNum;
    mainMc.onGoldMcEvent(gold - useNum, true, "- " + std::to_string(useNum));
    ownedArr(k)[i] = have + buyNum;
    onSaveMassage();
    toSound.onMakeTipsSound("buySound");
}

void WaterGameMain::onAddFish(int frame, int ground, int kinds, int arrSet) {
    static const rt::Json empty = rt::Json::array();
    const rt::Json* f = groundArr(ground, true);
    if (!onFindAliveFish(f ? *f : empty)) setEatTime(ground, clockStamp());
    auto add = gameMc->childAs<rt::Container>("addMc");
    auto fish = std::dynamic_pointer_cast<FishMain>(AddClipMain::sceneLoadHandler(*add, "classes.waterGame.FishMain", 750, -50));
    rt::Json& arr = groundArrForWrite(ground, true);
    const size_t len = arr.size();
    if (fish) {
        onListenItem(*fish, true, true);
        fish->onBuyFish();
        fish->gotoAndStop(frame);
        fish->onGetNum(frame, int(len), kinds, arrSet);
    }
    arr.push_back(rt::Json{{"jumpNum", frame}, {"fishMcArrSet", len}, {"kindsNum", 1}, {"goodsArrSet", arrSet},
                           {"deadX", 512}, {"deadBool", false}});
}

void WaterGameMain::onAddGoods(int frame, int ground, int kinds, int arrSet) {
    auto add = gameMc->childAs<rt::Container>("addMc");
    auto goods = std::dynamic_pointer_cast<GoodsMain>(AddClipMain::sceneLoadHandler(*add, "classes.waterGame.GoodsMain", 750, -50));
    rt::Json& arr = groundArrForWrite(ground, false);
    const size_t len = arr.size();
    double backX = 750, backY = GoodsMain::onFloorLevel();
    if (goods) {
        onListenItem(*goods, false, true);
        goods->onBuyGoods();
        goods->gotoAndStop(frame);
        goods->onGetNum(frame, int(len), kinds, arrSet);
        backX = goods->backX;
        backY = goods->backY;
    }
    arr.push_back(rt::Json{{"jumpNum", frame}, {"goodsMcArrSet", len}, {"kindsNum", 3}, {"goodsArrSet", arrSet},
                           {"thisX", backX}, {"thisY", backY}});
}

void WaterGameMain::onAddFood(rt::MovieClip& slot) {
    const int n = groundNum();
    const rt::Json* f = groundArr(n, true);
    long long living = 0;
    if (f)
        for (const auto& e : *f) living += isFishEntry(e) && !deadOf(e);
    const long long food = owned(2, 0);
    if (living != 0 && food >= living) {
        auto add = gameMc->childAs<rt::Container>("addMc");
        _foodMc = AddClipMain::sceneLoadHandler(*add, "food", 512, -180);
        ownedArr(2)[0] = food - living;
        setText(slot, "txt", std::to_string(food - living));
        _foodMc->gotoAndPlay(2);
        toFrame.onFrame(*_foodMc, Target::toLabel("eat"), [this] { onFishEatFood(); });
        mainMc.onGetAllFishHungry(groundArrForWrite(n, true), true);
        setEatTime(n, clockStamp());
        onSaveMassage();
        onSlotPop(slot, "- " + std::to_string(living));
    } else if (living != 0) {
        auto w = onOpenWindow("noFood");
        w->onAddMessage(gameMc, w);
    }
}

void WaterGameMain::onFishEatFood() {
    auto add = gameMc->childAs<rt::Container>("addMc");
    if (!add) return;
    for (auto& c : std::vector<rt::ObjPtr>(add->children())) {
        auto* mc = dynamic_cast<rt::MovieClip*>(c.get());
        if (mc && mc->totalFrames() == int(fishKindsNum)) {
            if (auto h = mc->childAs<rt::MovieClip>("hungry_mc")) {
                h->visible = false;
                h->gotoAndStop(1);
            }
        }
        // Eaten food fades out and goes, so feedings do not pile up.
        if (auto* f = dynamic_cast<food*>(c.get()))
            if (!f->isPlaying() && f->currentLabel() == "eat") f->play();
    }
    _foodMc.reset();
}

void WaterGameMain::onDeleBuyMc(rt::Event* e) {
    auto item = e ? asShared<rt::MovieClip>(e->currentTarget) : nullptr;
    if (!item) return;
    auto* fish = dynamic_cast<FishMain*>(item.get());
    auto* goods = dynamic_cast<GoodsMain*>(item.get());
    auto w = onOpenWindow("deleBuyMc");
    if (auto* mc = clipIn(*w, "mc")) {
        const bool dead = fish && fish->isDead();
        mc->gotoAndStop(dead ? mc->totalFrames() : fish ? fish->frameNum : goods ? goods->frameNum : item->currentFrame());
    }
    w->onAddMessage(gameMc, w);
    w->on("deleMc", this, &WaterGameMain::onDeleMcEvent);
    w->on("noDele", this, &WaterGameMain::onNoDeleMcEvent);
    _deleMc = item;
    item->off("deleBuyMc", this, &WaterGameMain::onDeleBuyMc);
    toSound.onMakeTipsSound("deleGoodsSound");
}

void WaterGameMain::onDeleMcEvent(rt::Event* e) {
    if (_deleMc) {
        auto* fish = dynamic_cast<FishMain*>(_deleMc.get());
        auto* goods = dynamic_cast<GoodsMain*>(_deleMc.get());
        const int frame = fish ? fish->frameNum : goods ? goods->frameNum : 0;
        const int at = fish ? fish->allArrSetNum : goods ? goods->allArrSetNum : -1;
        rt::Json& arr = groundArrForWrite(groundNum(), frame < 15);
        // Only the entry the item stands for is freed.
        if (at >= 0 && size_t(at) < arr.size() && (frame < 15 ? isFishEntry(arr[size_t(at)]) : isGoodsEntry(arr[size_t(at)])))
            arr[size_t(at)] = "none";
        onSaveMassage();
        onChangeShowMassage();
        onListenItem(*_deleMc, fish != nullptr, false);
        if (auto* item = dynamic_cast<AquariumMc*>(_deleMc.get())) item->onDeleThisEvent();
        if (_deleMc->parent()) _deleMc->parent()->removeChild(_deleMc.get());
        _deleMc.reset();
    }
    if (auto dele = gameMc->childAs<rt::MovieClip>("dele_mc")) dele->gotoAndStop(1);
    if (auto* w = e ? e->currentTarget : nullptr) {
        w->off("deleMc", this, &WaterGameMain::onDeleMcEvent);
        w->off("noDele", this, &WaterGameMain::onNoDeleMcEvent);
    }
    toSound.onMakeTipsSound("clickSound3");
}

void WaterGameMain::onNoDeleMcEvent(rt::Event* e) {
    if (_deleMc) {
        if (auto* fish = dynamic_cast<FishMain*>(_deleMc.get())) fish->onGetOutFish();
        else if (auto* goods = dynamic_cast<GoodsMain*>(_deleMc.get())) goods->onGetOutFish();
        _deleMc->on("deleBuyMc", this, &WaterGameMain::onDeleBuyMc);
        _deleMc.reset();
    }
    if (auto* w = e ? e->currentTarget : nullptr) {
        w->off("deleMc", this, &WaterGameMain::onDeleMcEvent);
        w->off("noDele", this, &WaterGameMain::onNoDeleMcEvent);
    }
    if (auto dele = gameMc->childAs<rt::MovieClip>("dele_mc")) dele->gotoAndStop(1);
    toSound.onMakeTipsSound("clickSound3");
}

void WaterGameMain::onChangeFishDeadX(rt::Event* e) {
    auto* fish = e ? dynamic_cast<FishMain*>(e->currentTarget) : nullptr;
    if (!fish) return;
    rt::Json& arr = groundArrForWrite(groundNum(), true);
    const size_t at = size_t(std::max(0, fish->allArrSetNum));
    if (at >= arr.size() || !isFishEntry(arr[at])) return;
    arr[at]["deadX"] = fish->x;
    onSaveMassage();
}

void WaterGameMain::onChangeGoodsSetSave(rt::Event* e) {
    auto* goods = e ? dynamic_cast<GoodsMain*>(e->currentTarget) : nullptr;
    if (!goods) return;
    rt::Json& arr = groundArrForWrite(groundNum(), false);
    const size_t at = size_t(std::max(0, goods->allArrSetNum));
    if (at >= arr.size() || !isGoodsEntry(arr[at])) return;
    arr[at]["thisX"] = goods->x;
    arr[at]["thisY"] = goods->y >= 650 ? goods->y : GoodsMain::onFloorLevel();
    onSaveMassage();
}

// ---------------------------------------------------------------- the aquarium tick

void WaterGameMain::onGameEvent(rt::Event*) {
    auto add = gameMc->childAs<rt::Container>("addMc");
    // 1. hunger shows on the fish of a hungry tank
    if (add && isHungry(groundNum()))
        for (auto& c : add->children()) {
            auto* fish = dynamic_cast<FishMain*>(c.get());
            if (!fish || fish->isDead()) continue;
            auto h = fish->childAs<rt::MovieClip>("hungry_mc");
            if (h && !h->visible) {
                h->visible = true;
                h->play();
            }
        }
    // 2. the thumbnails' marks, each tank's fish read in one pass; 3. gathers
    // what the boss's delay needs from the same thumbnails
    bool hungryMark = false, bossMark = false;
    for (int t = 1; t <= 4; ++t) {
        auto* g = tool(kGrounds[t - 1]);
        if (!g) continue;
        bool dead = false, alive = false;
        const rt::Json* arr = groundArr(t, true);
        if (arr)
            for (const auto& e : *arr)
                if (isFishEntry(e)) (deadOf(e) ? dead : alive) = true;
        auto hungry = g->childByName("hungry_mc");
        // Shown for a tank with fish that is hungry, unless all its fish are dead.
        if (hungry) hungry->visible = alive && isHungry(t);
        if (arr && !arr->empty()) {
            showChild(*g, "dead_mc", dead);
            showChild(*g, "fish_mc", alive);
        }
        hungryMark |= hungry && hungry->visible;
        auto boss = g->childByName("boss_mc");
        bossMark |= boss && boss->visible;
    }
    const long long out = recordNum("bossOutTime");
    const long long delay = hungryMark && out != 0 ? SM::BOSSOUT_TIME2 : SM::BOSSOUT_TIME1;
    const rt::Json& rec = record();
    const bool noBoss = !rec.contains("bossArr") || !rec["bossArr"].is_array() || rec["bossArr"].empty();
    // 4. a boss falls due
    if (noBoss && !bossMark && out != 0 && onGetAddBossGround() != 0 && clockNow() - out >= delay) {
        const int t = onGetAddBossGround();
        if (t >= 1 && t <= 4) {
            record()["getBoss"] = t;
            if (auto* g = tool(kGrounds[t - 1])) showChild(*g, "boss_mc", true);
        }
    }
    // 5. it starts waiting when its tank is on show
    if (noBoss && bossTank() == groundNum() && !_bossMc) onAddBoss();
    // 6. bubbles, about one tick in thirty
    if (int(std::floor(runtime().random() * 30)) == 0)
        if (add)
            if (auto b = std::dynamic_pointer_cast<BallMain>(AddClipMain::sceneLoadHandler(
                    *add, "classes.waterGame.BallMain", runtime().random() * 824 + 100, 768)))
                b->onStart();
}

// ---------------------------------------------------------------- the boss

int WaterGameMain::onGetAddBossGround() {
    static const rt::Json empty = rt::Json::array();
    std::vector<int> list;
    for (int t = 1; t <= 4; ++t)
        if (auto* g = tool(kGrounds[t - 1]))
            if (g->childByName("hungry_mc") && g->childByName("hungry_mc")->visible) list.push_back(t);
    if (list.empty())
        for (int t = 1; t <= 4; ++t) {
            const rt::Json* f = groundArr(t, true);
            if (onFindAliveFish(f ? *f : empty)) list.push_back(t);
        }
    tool::ArrRandomMain::onRandomNum(list);
    return list.empty() ? 0 : list.front();
}

void WaterGameMain::onListenBoss(rt::MovieClip& boss, bool attach) {
    if (attach) {
        boss.on("deleBoss", this, &WaterGameMain::onDeleBoss);
        boss.on("getFish", this, &WaterGameMain::onBossGetFish);
        boss.on("bitBoss", this, &WaterGameMain::onBossGetJump);
        boss.on("killFish", this, &WaterGameMain::onBossKillFish);
    } else {
        boss.off("deleBoss", this, &WaterGameMain::onDeleBoss);
        boss.off("getFish", this, &WaterGameMain::onBossGetFish);
        boss.off("bitBoss", this, &WaterGameMain::onBossGetJump);
        boss.off("killFish", this, &WaterGameMain::onBossKillFish);
    }
}

void WaterGameMain::onBossEntry(rt::Json entry) {
    rt::Json& arr = record()["bossArr"];
    if (!arr.is_array()) arr = rt::Json::array();
    if (!arr.empty()) arr.erase(arr.size() - 1);
    arr.push_back(std::move(entry));
}

void WaterGameMain::onAddBoss() {
    auto add = gameMc->childAs<rt::Container>("addMc");
    auto boss = std::dynamic_pointer_cast<BossMain>(AddClipMain::sceneLoadHandler(*add, "classes.waterGame.BossMain", 800, 350));
    if (!boss) return;
    _bossMc = boss;
    onListenBoss(*boss, true);
    const int look = 2 + int(std::floor(runtime().random() + 0.5));
    rt::Json& arr = record()["bossArr"];
    if (!arr.is_array()) arr = rt::Json::array();
    arr.push_back(rt::Json{{"jumpNum", look}, {"inGroundNum", bossTank()}});
    boss->onGetNum(look);
    boss->onAddBoosWait();
}

void WaterGameMain::onRestoreBoss(const rt::Json& entry) {
    auto add = gameMc->childAs<rt::Container>("addMc");
    auto boss = std::dynamic_pointer_cast<BossMain>(AddClipMain::sceneLoadHandler(*add, "classes.waterGame.BossMain", 800, 350));
    if (!boss) return;
    _bossMc = boss;
    onListenBoss(*boss, true);
    boss->onGetNum(int(RecordField::whole(entry, "jumpNum", 2, 2, 3)));
    boss->onAddBossOut();
    if (entry.is_object() && entry.contains("fishMassage")) {
        boss->x = placeField(entry, "bossX", boss->x, rt::Stage::WIDTH);
        boss->y = placeField(entry, "bossY", boss->y, rt::Stage::HEIGHT);
    }
}

void WaterGameMain::onBossGetFish(rt::Event* e) {
    auto* boss = e ? dynamic_cast<BossMain*>(e->currentTarget) : nullptr;
    FishMain* fish = boss ? boss->getFish() : nullptr;
    if (!boss || !fish) return;
    onBossEntry({{"jumpNum", boss->currentFrame()}, {"inGroundNum", groundNum()}, {"bossX", boss->x}, {"bossY", boss->y},
                 {"fishX", fish->x}, {"fishY", fish->y}, {"fishMassage", fish->allArrSetNum}});
    onSaveMassage();
}

void WaterGameMain::onBossGetJump(rt::Event* e) {
    auto* boss = e ? dynamic_cast<BossMain*>(e->currentTarget) : nullptr;
    if (!boss) return;
    onBossEntry({{"jumpNum", boss->currentFrame()}, {"inGroundNum", groundNum()}});
}

void WaterGameMain::onBossKillFish(rt::Event*) {
    const rt::Json& rec = record();
    if (!rec.contains("bossArr") || !rec["bossArr"].is_array() || rec["bossArr"].empty()) return;
    const rt::Json entry = rec["bossArr"].back();
    if (!entry.is_object()) return;
    const long long at = RecordField::whole(entry, "fishMassage", -1);
    const int n = groundNum();
    rt::Json& arr = groundArrForWrite(n, true);
    if (at >= 0 && size_t(at) < arr.size() && isFishEntry(arr[size_t(at)])) {
        arr[size_t(at)]["deadBool"] = true;
        arr[size_t(at)]["deadX"] = placeField(entry, "fishX", 512, rt::Stage::WIDTH);
    }
    setEatTime(n, 0);
    onSaveMassage();
    toSound.onMakeTipsSound("killFishSound");
}

void WaterGameMain::onDeleBoss(rt::Event* e) {
    auto boss = e && e->currentTarget ? asShared<BossMain>(e->currentTarget) : std::dynamic_pointer_cast<BossMain>(_bossMc);
    if (!boss) return;
    onListenBoss(*boss, false);
    // Beaten is a life of zero (its body may already be gone with its release).
    const bool beaten = boss->lifeNum <= 0;
    boss->onDeleThisEvent();
    if (boss->parent()) boss->parent()->removeChild(boss.get());
    if (_bossMc == boss) _bossMc.reset();
    if (beaten) onAddBossGold();
    if (auto* g = tool(kGrounds[groundNum() - 1])) showChild(*g, "boss_mc", false);
    rt::Json& arr = record()["bossArr"];
    if (arr.is_array() && !arr.empty()) arr.erase(arr.size() - 1);
    record()["getBoss"] = 0;
    record()["bossOutTime"] = clockStamp();
}

void WaterGameMain::onAddBossGold() {
    auto add = gameMc->childAs<rt::Container>("addMc");
    if (!add) return;
    auto coin = std::dynamic_pointer_cast<GoldMain>(
        AddClipMain::sceneLoadHandler(*add, "classes.waterGame.GoldMain", runtime().random() * 800 + 100, 0));
    toSound.onMakeTipsSound("addGoodsSound");
    if (!coin) return;
    coin->on("getGold", this, &WaterGameMain::onGetBossGoldEvent);
    coin->onAddEvent(true);
}

void WaterGameMain::onGetBossGoldEvent(rt::Event* e) {
    if (auto* coin = e ? e->currentTarget : nullptr) coin->off("getGold", this, &WaterGameMain::onGetBossGoldEvent);
    const long long gold = std::min(9999LL, goldNum() + 5);
    record()["goldNum"] = gold;
    mainMc.onGoldMcEvent(gold, true, "+ 5");
    toSound.onMakeTipsSound("buySound");
    onSaveMassage();
}

// ---------------------------------------------------------------- assets

std::vector<assets::Need> WaterGameMain::assetNeeds() {
    using assets::Need;
    std::vector<Need> n = {
        Need::asset("waterGame").clip(),
        Need::child("waterGame", "addMc").clip(),
        Need::child("waterGame", "dele_mc").frames(2),
        Need::child("waterGame", "sound_mc").frames(2).atLeast(),
        Need::child("waterGame", "minu_btn"),
        Need::child("waterGame", "getBack_btn"),
        Need::child("waterGame", "tool_mc").clip(),
        Need::child("waterGame", "tool_mc/click_mc"),
        Need::child("waterGame", "tool_mc/left_btn"),
        Need::child("waterGame", "tool_mc/right_btn"),
        Need::child("waterGame", "tool_mc/minu_mc1").frames(2),
        Need::child("waterGame", "tool_mc/minu_mc2").frames(2),
        Need::child("waterGame", "tool_mc/fishNum_mc/num_txt").textField(),
        Need::child("waterGame", "tool_mc/goodsNum_mc/num_txt").textField(),
        Need::asset("food").clip().label("eat").linkedClass(),
        Need::asset("classes.waterGame.FishMain").clip().frames(SM::FISHKINDS_NUM).linkedClass(),
        Need::asset("classes.waterGame.GoodsMain").clip().frames(23).atLeast().linkedClass(),
        Need::child("classes.waterGame.GoodsMain", "hit_mc").onFrame(15),
        Need::asset("classes.waterGame.WaterGameWindowMain").clip().linkedClass(),
        Need::sound("clickSound"),
        Need::sound("clickSound3"),
        Need::sound("addGoodsSound"),
        Need::sound("buySound"),
        Need::sound("deleGoodsSound"),
        Need::font("Andika"),
    };
    for (int t = 1; t <= 4; ++t) {
        n.push_back(Need::asset("waterGame" + std::to_string(t)).clip());
        const std::string g = "tool_mc/background_mc" + std::to_string(t);
        n.push_back(Need::child("waterGame", g).frames(4));
        for (const char* m : {"hungry_mc", "boss_mc", "fish_mc", "dead_mc", "get_mc"})
            n.push_back(Need::child("waterGame", g + "/" + m));
        n.push_back(Need::child("waterGame", "tool_mc/kinds_btn" + std::to_string(t)).frames(2));
    }
    for (int s = 1; s <= 6; ++s) {
        const std::string slot = "tool_mc/goods_mc" + std::to_string(s);
        n.push_back(Need::child("waterGame", slot).frames(2));
        n.push_back(Need::child("waterGame", slot + "/mc").frames(38).atLeast());
        n.push_back(Need::child("waterGame", slot + "/name_mc").frames(38).atLeast());
        n.push_back(Need::child("waterGame", slot + "/txt").textField());
        n.push_back(Need::child("waterGame", slot + "/num_mc/mc/num_txt").textField());
    }
    for (int k = 1; k <= 13; ++k)
        for (const char* c : {"mc", "hungry_mc", "dead_mc", "ball_mc", "hit_mc"})
            n.push_back(Need::child("classes.waterGame.FishMain", c).onFrame(k));
    const std::string w = "classes.waterGame.WaterGameWindowMain";
    for (const char* l : {"sell", "needBuy", "fishMas", "goodsMas", "noFood", "deleBuyMc"}) {
        n.push_back(Need::asset(w).label(l));
        n.push_back(Need::child(w, "visi_mc").onLabel(l));
    }
    for (const char* c : {"mc", "name_mc", "hand_mc", "lissGold_mc", "lissGold_mc/back_btn", "lissGold_mc/visi_mc",
                          "left_mc", "right_mc", "buy_btn", "back_btn"})
        n.push_back(Need::child(w, c).onLabel("sell"));
    for (const char* c : {"gold_txt", "have_txt", "num_txt", "all_txt"})
        n.push_back(Need::child(w, c).onLabel("sell").textField());
    n.push_back(Need::child(w, "mc").onLabel("needBuy"));
    for (const char* l : {"needBuy", "fishMas", "goodsMas", "noFood"}) n.push_back(Need::child(w, "click_btn").onLabel(l));
    for (const char* c : {"mc", "yes_btn", "no_btn"}) n.push_back(Need::child(w, c).onLabel("deleBuyMc"));
    return n;
}

void registerGame(GameRegistry& games) {
    games.addClass<FishMain>("classes.waterGame.FishMain");
    games.addClass<GoodsMain>("classes.waterGame.GoodsMain");
    games.addClass<WaterGameWindowMain>("classes.waterGame.WaterGameWindowMain");
    games.addClass<food>("food");
    games.addClass<BossMain>("classes.waterGame.BossMain");
    games.addClass<GoldMain>("classes.waterGame.GoldMain");
    games.addClass<BallMain>("classes.waterGame.BallMain");
    GameScreen s;
    s.music = "BgSound_W";
    s.makeDriver = [](Shell& shell, std::shared_ptr<rt::MovieClip> screen) {
        return std::make_unique<WaterGameMain>(shell, std::move(screen));
    };
    s.shownFirst = [](const Shell& shell) { return WaterGameMain::tankPictures(shell.record(), 1); };
    games.addGame("waterGame", std::move(s), WaterGameMain::assetNeeds());
}

} // namespace classes::waterGame
