#include "classes/Main.hpp"

#include <ctime>
#include <iostream>

#include "classes/AddAnalyticsMain.hpp"
#include "classes/ControlOrientation.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/NavigateToUrlWeb.hpp"
#include "classes/StaticMassageMain.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/tool/AddMcMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"
#include "classes/tool/ClearAllMcMain.hpp"
#include "classes/tool/FiltersMain.hpp"
#include "classes/tool/ScoreMain.hpp"
#include "runtime/LocalStore.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/TextField.hpp"
#include "runtime/Tween.hpp"

namespace classes {

using tool::AddClipMain;
using tool::ClearAllMcMain;
using tool::FiltersMain;
using Target = tool::PlayToFrame::Target;

static const std::vector<std::string> kLobbyEvents = {"soundClick", "minuClick", "backLobby", "moreClick",
                                                      "ballGame",   "waterGame", "testGame"};
static const std::vector<std::string> kBallEvents = {"soundClick", "minuClick", "backLobby", "getNextGame", "getNextBtn"};
static const std::vector<std::string> kGameEvents = {"soundClick", "minuClick", "backLobby"};

LocalDate LocalDate::today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

static rt::Runtime& runtime() { return rt::Runtime::current(); }

Main::Main(LocalDate date) {
    name = "Main";
    AddAnalyticsMain::onStartAddAnalytics(DeploySettings::get().analyticsKey);
    // 1. the date of this start
    dateMc = date;
    // 2. the logo, stretched to the stage and watched to its last frame
    _logoMc = AddClipMain::sceneLoadHandler(*this, "LogoAnimationMc");
    _logoMc->setWidth(1024);
    _logoMc->setHeight(768);
    toFrame.onFrame(*_logoMc, Target::toFrame(_logoMc->totalFrames()), [this] { onPlayGame(); });
    // 3. the stage fills the screen on both axes: the renderer's job on every backend
    // 4. the device stays awake
    runtime().setKeepAwake(true);
    // 5. the application's notifications and keys
    runtime().app().on(rt::ev::ACTIVATE, this, &Main::activateHandler);
    runtime().app().on(rt::ev::DEACTIVATE, this, &Main::deactivateHandler);
    runtime().app().on(rt::ev::KEY_DOWN, this, &Main::keyHandler);
    on(rt::ev::ENTER_FRAME, this, &Main::onRetireTick);
    // last: the orientation lock
    _control = std::make_unique<ControlOrientation>(runtime().stage());
}

Main::~Main() = default;

// ---------------------------------------------------------------- screens

void Main::retire(std::shared_ptr<rt::MovieClip>& mc) {
    if (mc) _retired.push_back(mc);
    mc.reset();
}

void Main::retire(std::unique_ptr<GameDriver>& d) {
    if (d) _retiredDrivers.push_back(std::move(d));
    d.reset();
}

void Main::onRetireTick(rt::Event*) {
    if (_retired.empty() && _retiredDrivers.empty()) return;
    auto drivers = std::move(_retiredDrivers);
    auto objs = std::move(_retired);
    _retiredDrivers.clear();
    _retired.clear();
}

void Main::listenScreen(rt::MovieClip& screen, const std::vector<std::string>& events, bool attach) {
    struct Row {
        const char* ev;
        void (Main::*fn)(rt::Event*);
    };
    static const Row rows[] = {{"soundClick", &Main::onSoundEvent},   {"minuClick", &Main::onMinuEvent},
                               {"backLobby", &Main::onBackLobby},     {"moreClick", &Main::onMoreGameEvent},
                               {"ballGame", &Main::onBallGameEvent},  {"testGame", &Main::onTestGameEvent},
                               {"waterGame", &Main::onWaterGameEvent}, {"getNextGame", &Main::onGetNextGame},
                               {"getNextBtn", &Main::onGetNextBtn}};
    for (const auto& e : events)
        for (const auto& r : rows)
            if (e == r.ev) attach ? screen.on(e, this, r.fn) : screen.off(e, this, r.fn);
}

void Main::startMusic(const std::string& music) {
    toSound.onPlayBgSound(music);
    if (!soundBool) toSound.onStopBgSound();
}

void Main::onPlayGame() {
    if (_logoMc) {
        _logoMc->gotoAndStop(_logoMc->totalFrames());
        toFrame.onStopMcEnter(*_logoMc);
        ClearAllMcMain::onClearAllMc(*this);
        retire(_logoMc);
        if (_closeMc) {
            // The open quit dialog went with the logo.
            retire(_closeMc);
        }
    } else if (_lobbyMc || _ballGame || _testGame || _waterGame) {
        return; // the logo has ended once already
    }
    onAddLobbyMc();
    onGoldMcEvent(0);
    onInit();
}

void Main::onAddLobbyMc() {
    startMusic("BgSound_LOBBY");
    _lobbyMc = std::dynamic_pointer_cast<LobbyMain>(AddClipMain::sceneLoadHandler(*this, "classes.LobbyMain"));
    if (!_lobbyMc) throw std::runtime_error("asset \"classes.LobbyMain\" is not the home menu class");
    listenScreen(*_lobbyMc, kLobbyEvents, true);
    setFocus(_lobbyMc->childByName("start_btn1").get(), false);
}

void Main::onDeleLobbyMc() {
    if (!_lobbyMc) return;
    listenScreen(*_lobbyMc, kLobbyEvents, false);
    _lobbyMc->onAddEvent(false);
    ClearAllMcMain::onClearAllMc(*_lobbyMc);
    removeChild(_lobbyMc.get());
    auto mc = std::static_pointer_cast<rt::MovieClip>(_lobbyMc);
    retire(mc);
    _lobbyMc.reset();
}

bool Main::screenAvailable(const std::string& asset) const {
    if (runtime().library().clip(asset) && ScreenRegistry::find(asset)) return true;
    std::cerr << "numberpond: the screen \"" << asset << "\" is not in this build\n";
    return false;
}

void Main::onBallGameEvent(rt::Event*) {
    if (!_lobbyMc) return;
    if (!screenAvailable("ballGame")) {
        // Not in this build: back to the home state rather than a dead picker.
        auto kids = _lobbyMc->children();
        for (auto& c : kids)
            if (c->assetName == "shapeMc" || c->assetName == "colorMc") _lobbyMc->removeChild(c.get());
        _lobbyMc->onBackLobby();
        setFocus(_lobbyMc->childByName("start_btn1").get());
        return;
    }
    _messageMc["ballNumArr"] = _lobbyMc->ballNumArr;
    _messageMc["ballColorArr"] = _lobbyMc->ballColorArr;
    _messageMc["ballShapeArr"] = _lobbyMc->ballShapeArr;
    leaveLobbyFor("BgSound_LOBBY", &Main::onAddBallGame);
}

void Main::onTestGameEvent(rt::Event*) {
    if (!_lobbyMc || !screenAvailable("testGame")) return;
    leaveLobbyFor("BgSound_LOBBY", &Main::onAddTestGame);
}

void Main::onWaterGameEvent(rt::Event*) {
    if (!_lobbyMc || !screenAvailable("waterGame")) return;
    leaveLobbyFor("BgSound_W", &Main::onAddWaterGame);
}

// The steps every game start shares, around building its screen.
void Main::leaveLobbyFor(const std::string& music, void (Main::*build)()) {
    onDeleLobbyMc();
    toSound.onStopBgSound();
    startMusic(music);
    (this->*build)();
    onGoldMcEvent(_messageMc.value("goldNum", 0LL));
}

void Main::onAddBallGame() {
    _ballGame = AddClipMain::sceneLoadHandler(*this, "ballGame");
    setFocus(_ballGame->childByName("btn1").get(), false);
    toBallGame = (*ScreenRegistry::find("ballGame"))(*this, _ballGame);
    listenScreen(*_ballGame, kBallEvents, true);
}

void Main::onAddTestGame() {
    _testGame = AddClipMain::sceneLoadHandler(*this, "testGame");
    toTestGame = (*ScreenRegistry::find("testGame"))(*this, _testGame);
    listenScreen(*_testGame, kGameEvents, true);
}

void Main::onAddWaterGame() {
    _waterGame = AddClipMain::sceneLoadHandler(*this, "waterGame");
    toWaterGame = (*ScreenRegistry::find("waterGame"))(*this, _waterGame);
    listenScreen(*_waterGame, kGameEvents, true);
}

void Main::onBackLobby(rt::Event*) {
    if (_waterGame) {
        if (auto add = _waterGame->childAs<rt::Container>("addMc")) ClearAllMcMain::onClearAllMc(*add);
        dropGameScreen(_waterGame, toWaterGame);
    } else if (_ballGame) {
        dropGameScreen(_ballGame, toBallGame);
    } else if (_lobbyMc) {
        _lobbyMc->onBackLobby();
        setFocus(_lobbyMc->childByName("start_btn1").get());
    } else if (_testGame) {
        dropGameScreen(_testGame, toTestGame);
    }
    toSound.onMakeTipsSound("clickSound");
    onGoldMcEvent(_messageMc.value("goldNum", 0LL));
}

// A game screen taken down for the home menu, with fresh music.
void Main::dropGameScreen(std::shared_ptr<rt::MovieClip>& screen, std::unique_ptr<GameDriver>& driver) {
    listenScreen(*screen, kGameEvents, false);
    ClearAllMcMain::onClearAllMc(*screen);
    removeChild(screen.get());
    retire(screen);
    retire(driver);
    toSound.onStopBgSound();
    onAddLobbyMc();
}

void Main::onSoundEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    if (soundBool) toSound.onStopBgSound();
    else toSound.onContinueBgSound();
    soundBool = !soundBool;
}

void Main::onMoreGameEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    NavigateToUrlWeb::onOpenUrl(DeploySettings::get().moreGamesUrl);
}

// ---------------------------------------------------------------- lifecycle

void Main::deactivateHandler(rt::Event*) {
    toSound.onStopBgSound();
    if (_logoMc) toFrame.onStopMcEnter(*_logoMc);
}

void Main::activateHandler(rt::Event*) {
    if (soundBool && !_logoMc) toSound.onContinueBgSound();
    if (_logoMc) {
        toFrame.onFrame(*_logoMc, Target::toFrame(_logoMc->totalFrames()), [this] { onPlayGame(); });
        _logoMc->gotoAndStop(_logoMc->totalFrames());
    }
}

// ---------------------------------------------------------------- saved progress

rt::Json Main::defaultRecord() {
    using J = rt::Json;
    auto zeros = [](int n) { return J(std::vector<int>(size_t(n), 0)); };
    J r = J::object();
    r["dateArr"] = J::array();
    r["goldNum"] = 100;
    r["getBoss"] = 0;
    r["bossOutTime"] = 0;
    r["myGet1Arr"] = zeros(13);
    r["myGet2Arr"] = J::array({10});
    r["myGet3Arr"] = zeros(10);
    r["myGet4Arr"] = zeros(14);
    for (int t = 1; t <= 4; ++t) r["myGround" + std::to_string(t) + "FishArr"] = J::array();
    for (int t = 1; t <= 4; ++t) r["myGround" + std::to_string(t) + "GoodsArr"] = J::array();
    r["bossArr"] = J::array();
    r["fishEatTimeArr"] = zeros(4);
    r["ballNumArr"] = J::array();
    r["ballColorArr"] = J::array();
    r["ballShapeArr"] = J::array();
    r["ballGameTimes"] = zeros(4);
    for (int t = 1; t <= 4; ++t) r["testGame" + std::to_string(t) + "Arr"] = J::array();
    return r;
}

std::string Main::dayText() const {
    return std::to_string(dateMc.year) + "-" + std::to_string(dateMc.month) + "-" + std::to_string(dateMc.day);
}

void Main::onSaveMessage(const std::string& store) {
    auto s = rt::LocalStore::open(store);
    s.set("myObj", _messageMc);
    s.flush(); // a failed write is reported by the store; the record in memory stays
}

void Main::onLoadMessage(const std::string& store) {
    auto s = rt::LocalStore::open(store);
    const rt::Json* rec = s.get("myObj");
    if (!rec || !rec->is_object()) return;
    const rt::Json* gold = rec->contains("goldNum") ? &(*rec)["goldNum"] : nullptr;
    onGoldMcEvent(gold && gold->is_number() ? gold->get<long long>() : 0);
    _messageMc = *rec;
}

void Main::onGetAllFishHungry(rt::Json& fishList, bool value) {
    if (!fishList.is_array()) return;
    for (auto& f : fishList)
        if (f.is_object()) f["eatFoodsBool"] = value;
}

int Main::onGroundGetFish() {
    std::vector<int> tanks;
    for (int t = 1; t <= 4; ++t) {
        const auto key = "myGround" + std::to_string(t) + "FishArr";
        if (!_messageMc.contains(key) || !_messageMc[key].is_array()) continue;
        for (const auto& f : _messageMc[key]) {
            if (!f.is_object()) continue; // "none" marks a freed slot
            if (!f.value("deadBool", false)) {
                tanks.push_back(t);
                break;
            }
        }
    }
    tool::ArrRandomMain::onRandomNum(tanks);
    return tanks.empty() ? 0 : tanks.front();
}

void Main::onInit() {
    onLoadMessage("test");
    onGetMassageFun();
}

void Main::onGetMassageFun() {
    std::string day = dayText();
    if (!_messageMc.contains("dateArr") || !_messageMc["dateArr"].is_array()) {
        _messageMc = defaultRecord();
        _messageMc["dateArr"].push_back(day);
        onSaveMessage("test");
        onLoadMessage("test");
        return;
    }
    // A record saved by an older build may lack fields; those get their
    // first-run defaults and everything present is kept.
    const rt::Json defaults = defaultRecord();
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        if (!_messageMc.contains(it.key())) _messageMc[it.key()] = it.value();
    _messageMc["dateArr"].push_back(day);
    _messageMc["bossOutTime"] = 0;
    if (_messageMc["getBoss"] == 0) _messageMc["getBoss"] = onGroundGetFish();
    _messageMc["fishEatTimeArr"] = rt::Json::array({0, 0, 0, 0});
    for (int t = 1; t <= 4; ++t) onGetAllFishHungry(_messageMc["myGround" + std::to_string(t) + "FishArr"], false);
    _messageMc["ballNumArr"] = rt::Json::array();
    _messageMc["ballColorArr"] = rt::Json::array();
    _messageMc["ballShapeArr"] = rt::Json::array();
}

// ---------------------------------------------------------------- gold counter

void Main::onGoldMcEvent(long long amount, bool popup, const std::string& text) {
    if (!_goldMc) {
        _goldMc = AddClipMain::sceneLoadHandler(*this, "score", 435, 20);
        toGameTime.onShowTime(_goldMc);
        toGameTime.onStartTime();
    } else {
        bringToTop(_goldMc.get());
    }
    if (popup) {
        auto pop = AddClipMain::sceneLoadHandler(*this, "addNum", _goldMc->x + 150, _goldMc->y);
        if (auto mc = pop->childAs<rt::Container>("mc"))
            if (auto t = mc->childAs<rt::TextField>("num_txt")) t->setText(text);
        pop->gotoAndPlay(2);
    }
    long long shown = amount > 9999 ? 9999 : amount;
    auto digit = [this](const char* n) { return _goldMc->childAs<rt::MovieClip>(n).get(); };
    tool::ScoreMain::onGetScoreNumber(shown, digit("gold_mcO"), digit("gold_mcT"), digit("gold_mcH"), digit("gold_mcK"));
}

} // namespace classes

// ---------------------------------------------------------------- quit dialog and overlay

namespace classes {

void Main::keyHandler(rt::Event* e) {
    if (e->keyCode == rt::key::BACK || e->keyCode == rt::key::MENU) {
        e->preventDefault(); // the app is neither closed nor sent away
        onStartQuit_Event();
        toSound.onStopBgSound();
        return;
    }
    onGetKeyDown(e->keyCode);
}

void Main::onStartQuit_Event() {
    if (_closeMc) return; // one quit dialog at a time
    onStopGame();
    toSound.onStopBgSound();
    _closeMc = tool::AddMcMain::onAddMc(*this, "getOutMc");
    _closeMc->play();
    toFrame.onFrame(*_closeMc, Target::toFrame(_closeMc->totalFrames()), [this] { onAddCloseMcBtnEvent(); });
    _closeMc->gotoAndStop(_closeMc->totalFrames());
}

void Main::onAddCloseMcBtnEvent() {
    if (!_closeMc) return;
    _closeMc->gotoAndStop(_closeMc->totalFrames());
    setFocus(_closeMc->childByName("yes_btn").get(), true);
    _toEvent.onAdd(*_closeMc->childByName("yes_btn"), rt::ev::CLICK, this, &Main::onCloseMcYesClickEvent);
    _toEvent.onAdd(*_closeMc->childByName("no_btn"), rt::ev::CLICK, this, &Main::onCloseMcNoClickEvent);
}

void Main::onCloseMcYesClickEvent(rt::Event*) { runtime().exit(); }

void Main::onCloseMcNoClickEvent(rt::Event*) {
    if (!_closeMc) return;
    _toEvent.onDele(*_closeMc->childByName("yes_btn"), rt::ev::CLICK, this, &Main::onCloseMcYesClickEvent);
    _toEvent.onDele(*_closeMc->childByName("no_btn"), rt::ev::CLICK, this, &Main::onCloseMcNoClickEvent);
    toFrame.onStopMcEnter(*_closeMc);
    removeChild(_closeMc.get());
    retire(_closeMc);
    if (!_logoMc && soundBool) toSound.onContinueBgSound();
    onStartGame();
}

void Main::onStopGame() {
    if (_logoMc) toFrame.onStopMcEnter(*_logoMc);
    else toSound.onStopBgSound();
    if (_lobbyMc) _lobbyMc->stopGame();
    if (_ballGame && toBallGame) toBallGame->stopGame();
}

void Main::onStartGame() {
    if (_logoMc) toFrame.onFrame(*_logoMc, Target::toFrame(_logoMc->totalFrames()), [this] { onPlayGame(); });
    else if (soundBool) toSound.onContinueBgSound();
    if (_lobbyMc) _lobbyMc->startGame();
    if (_ballGame && toBallGame) toBallGame->startGame();
}

void Main::onMinuEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    if (_minuMc) return; // the overlay is open already
    _minuMc = AddClipMain::sceneLoadHandler(*this, "minu");
    toFrame.onFrame(*_minuMc, Target::toLabel("getBtn"), [this] {
        if (!_minuMc) return;
        _minuMc->gotoAndStop("getBtn");
        onAddMinuBtnEvent(true);
    });
}

void Main::onAddMinuBtnEvent(bool attach) {
    if (!_minuMc) return;
    struct Row {
        const char* child;
        void (Main::*fn)(rt::Event*);
    };
    static const Row rows[] = {{"visi_mc", &Main::onMinuBackClickEvent},   {"back_btn", &Main::onMinuBackClickEvent},
                               {"share_btn", &Main::onMinuShareClickEvent}, {"about_btn", &Main::onMinuAboutClickEvent},
                               {"lobby_btn", &Main::onMinuLobbyClickEvent}, {"quit_btn", &Main::onQuitClickEvent}};
    for (const auto& r : rows) {
        auto c = _minuMc->childByName(r.child);
        if (!c) continue;
        attach ? c->on(rt::ev::CLICK, this, r.fn) : c->off(rt::ev::CLICK, this, r.fn);
    }
}

void Main::onMinuBackClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    onAddMinuBtnEvent(false);
    if (_minuMc) {
        removeChild(_minuMc.get());
        retire(_minuMc);
    }
    if (_waterGame) return;
    if (_ballGame && toBallGame) toBallGame->startGame();
    else if (_testGame && toTestGame) toTestGame->startGame();
}

void Main::onMinuShareClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    NavigateToUrlWeb::onEvaluateThisApp(StaticMassageMain::SHARE_ID);
}

void Main::onMinuAboutClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    auto about = _minuMc ? _minuMc->childAs<rt::Container>("aboutOus_mc") : nullptr;
    if (!about) return;
    about->childByName("back_btn")->on(rt::ev::CLICK, this, &Main::onDeleAboutOusEvent);
    about->childByName("visi_mc")->on(rt::ev::CLICK, this, &Main::onDeleAboutOusEvent);
    runtime().tweens().to(about, rt::TweenProp::Y, 0, 1.0, rt::Ease::ElasticOut);
    onAddMinuBtnEvent(false);
}

void Main::onDeleAboutOusEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    auto about = _minuMc ? _minuMc->childAs<rt::Container>("aboutOus_mc") : nullptr;
    if (!about) return;
    about->childByName("back_btn")->off(rt::ev::CLICK, this, &Main::onDeleAboutOusEvent);
    about->childByName("visi_mc")->off(rt::ev::CLICK, this, &Main::onDeleAboutOusEvent);
    runtime().tweens().to(about, rt::TweenProp::Y, -650, 1.0, rt::Ease::QuadOut, this, [this] { onAddMinuBtnEvent(true); });
}

void Main::onMinuLobbyClickEvent(rt::Event*) {
    onAddMinuBtnEvent(false);
    if (_minuMc) {
        removeChild(_minuMc.get());
        retire(_minuMc);
    }
    if (_waterGame) {
        if (toWaterGame) toWaterGame->onGetBackLobby(); // sends "backLobby", handled at once
        if (_waterGame) {
            retire(_waterGame);
            retire(toWaterGame);
        }
        return;
    }
    if (_ballGame && toBallGame) toBallGame->onDeleEvent();
    else if (_testGame && toTestGame) toTestGame->onDeleEvent();
    onBackLobby();
}

void Main::onQuitClickEvent(rt::Event*) { runtime().exit(); }

} // namespace classes

// ---------------------------------------------------------------- remote focus

namespace classes {

// A child by a path of instance names ("aboutOus_mc/back_btn").
static rt::DisplayObject* childPath(rt::DisplayObject* root, const std::string& path) {
    rt::DisplayObject* cur = root;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto* c = dynamic_cast<rt::Container*>(cur);
        cur = c ? c->childByName(part).get() : nullptr;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

void Main::clearFocus() {
    if (_miBtnMc) _miBtnMc->setFilters({});
}

void Main::setFocus(rt::DisplayObject* control, bool clearOld) {
    if (clearOld) clearFocus();
    if (!control) return;
    _miBtnMc = control->shared_from_this();
    FiltersMain::toFocusGlow(*_miBtnMc);
}

rt::DisplayObject* Main::lobbyChild(const std::string& path) const { return childPath(_lobbyMc.get(), path); }

void Main::focusByRuleR() {
    if (!_lobbyMc) return;
    auto about = _lobbyMc->childByName("aboutOus_mc");
    bool aboutShown = about && about->y == 0;
    if (aboutShown) setFocus(childPath(about.get(), "back_btn"), false);
    else if (_lobbyMc->_colorMc) setFocus(childPath(_lobbyMc->_colorMc.get(), "btn1"), false);
    else if (_lobbyMc->_shapeMc) setFocus(childPath(_lobbyMc->_shapeMc.get(), "btn1"), false);
    else setFocus(lobbyChild("start_btn1"), false);
}

void Main::focusByRuleF(bool prime) {
    if (!_ballGame) return;
    static const char* byFrame[] = {"btn1", "queMc/up_mc1", "queMc/mc1", "queMc/mc1", "btn1", "back_btn"};
    int f = _ballGame->currentFrame();
    if (f < 1 || f > 6) return;
    std::string path = byFrame[f - 1];
    if (prime && f == 5) {
        auto* down1 = childPath(_ballGame.get(), "queMc/down_mc1");
        path = (down1 && down1->visible) ? "queMc/down_mc1" : "queMc/up_mc1";
    }
    setFocus(childPath(_ballGame.get(), path), false);
}

void Main::onGetNextBtn(rt::Event*) {
    if (_ballGame) setFocus(childPath(_ballGame.get(), "next_btn"), true);
}

void Main::onGetNextGame(rt::Event*) {
    clearFocus();
    focusByRuleF(false);
}

// Table Q: the quit dialog. True when the key press ends here.
bool Main::tableQ(int code) {
    if (!_closeMc || !_miBtnMc) return false;
    auto yes = _closeMc->childByName("yes_btn"), no = _closeMc->childByName("no_btn");
    if (_miBtnMc == yes) {
        if (code == rt::key::RIGHT) setFocus(no.get(), true);
        if (code == rt::key::ENTER) {
            onCloseMcYesClickEvent();
            return true;
        }
    } else if (_miBtnMc == no) {
        if (code == rt::key::LEFT) setFocus(yes.get(), true);
        if (code == rt::key::ENTER) {
            clearFocus();
            onCloseMcNoClickEvent();
            if (_logoMc) return true;
            if (_lobbyMc) focusByRuleR();
            else if (_ballGame) focusByRuleF(false);
            return true;
        }
    }
    return false;
}

// Table H: the home menu. Sets ended when the row's handler placed the focus itself.
bool Main::tableH(int code, bool& ended) {
    using namespace rt::key;
    LobbyMain& L = *_lobbyMc;
    rt::DisplayObject* f = _miBtnMc.get();
    auto is = [&](rt::DisplayObject* o) { return o && o == f; };
    auto move = [&](rt::DisplayObject* to) {
        if (to) _miBtnMc = to->shared_from_this();
    };
    rt::DisplayObject* colour = L._colorMc.get();
    rt::DisplayObject* shape = L._shapeMc.get();
    bool home = !colour && !shape;
    bool colourLive = colour && L._colorBool;
    bool shapeLive = shape && L._shapeBool;
    auto in = [&](rt::DisplayObject* picker, const char* n) { return picker ? childPath(picker, n) : nullptr; };

    // H15: the quit dialog over the home menu
    if (_closeMc && (is(_closeMc->childByName("yes_btn").get()) || is(_closeMc->childByName("no_btn").get()))) {
        ended = tableQ(code);
        return true;
    }
    // H1: range buttons
    for (int n = 1; n <= 4; ++n) {
        if (!is(lobbyChild("start_btn" + std::to_string(n)))) continue;
        if (code == LEFT && n >= 2) move(lobbyChild("start_btn" + std::to_string(n - 1)));
        if (code == RIGHT && n <= 3) move(lobbyChild("start_btn" + std::to_string(n + 1)));
        if (code == UP) move(lobbyChild("sound_mc"));
        if (code == DOWN) move(lobbyChild("about_btn"));
        if (code == ENTER) {
            L._keyClickMc = f->shared_from_this();
            L.onBallGameNumClickEvent();
            move(in(L._colorMc.get(), "btn1"));
        }
        return true;
    }
    rt::DisplayObject* sound = lobbyChild("sound_mc");
    if (home) {
        if (is(sound)) { // H2
            if (code == DOWN) move(lobbyChild("start_btn1"));
            if (code == ENTER) {
                L._keyClickMc = f->shared_from_this();
                L.onSoundClickEvent();
            }
            return true;
        }
        if (is(lobbyChild("about_btn"))) { // H3
            if (code == UP) move(lobbyChild("start_btn1"));
            if (code == ENTER) {
                L.onAboutClickEvent();
                move(lobbyChild("aboutOus_mc/back_btn"));
            }
            return true;
        }
        if (is(lobbyChild("aboutOus_mc/back_btn"))) { // H4
            if (code == ENTER) {
                L.onAboutBackClickEvent();
                move(lobbyChild("about_btn"));
            }
            return true;
        }
    }
    // H5-H9 (colour) and H10-H14 (shape) share one layout.
    for (int pick = 0; pick < 2; ++pick) {
        rt::DisplayObject* picker = pick == 0 ? colour : shape;
        bool live = pick == 0 ? colourLive : shapeLive;
        if (!live) continue;
        auto b1 = in(picker, "btn1"), b2 = in(picker, "btn2"), ok = in(picker, "click_btn"), back = in(picker, "getBack_btn");
        auto choose = [&] {
            L._keyClickMc = f->shared_from_this();
            pick == 0 ? L.onBallColorClickEvent() : L.onBallShapeClickEvent();
        };
        if (is(b1) || is(b2)) {
            if (code == RIGHT && is(b1)) move(b2);
            if (code == LEFT && is(b2)) move(b1);
            if (code == UP) move(back);
            if (code == DOWN) move(ok);
            if (code == ENTER) choose();
            return true;
        }
        if (is(ok)) {
            if (code == UP) move(b1);
            if (code == ENTER) {
                if (pick == 0) {
                    L.onNextShapeClickEvent();
                    if (L._shapeMc) move(in(L._shapeMc.get(), "btn1"));
                } else {
                    L.onNextGameClickEvent();
                }
            }
            return true;
        }
        if (is(back)) {
            if (code == RIGHT) move(sound);
            if (code == DOWN) move(b1);
            if (code == ENTER) {
                L.onGetBackLobbyEvent();
                ended = true;
            }
            return true;
        }
        if (is(sound)) {
            if (code == LEFT) move(back);
            if (code == DOWN) move(b1);
            if (code == ENTER) {
                L._keyClickMc = f->shared_from_this();
                L.onSoundClickEvent();
            }
            return true;
        }
    }
    return false;
}

void Main::onGetKeyDown(int code) {
    if (_logoMc) {
        tableQ(code); // its moves carry the marker with them
        return;
    }
    if (_lobbyMc) {
        clearFocus();
        bool ended = false;
        tableH(code, ended);
        if (!ended && _miBtnMc) FiltersMain::toFocusGlow(*_miBtnMc);
        return;
    }
    if (_ballGame) {
        clearFocus();
        bool ended = false;
        if (_closeMc && _miBtnMc &&
            (_miBtnMc == _closeMc->childByName("yes_btn") || _miBtnMc == _closeMc->childByName("no_btn")))
            ended = tableQ(code);
        if (!ended && _miBtnMc) FiltersMain::toFocusGlow(*_miBtnMc);
    }
}

} // namespace classes

namespace classes {

std::vector<assets::Need> Main::assetNeeds() {
    using assets::Need;
    std::vector<Need> n = {
        Need::asset("LogoAnimationMc").clip(),
        Need::asset("score").clip(),
        Need::child("score", "time_txt").textField(),
        Need::asset("addNum").clip().frames(20).atLeast().linkedClass(),
        Need::child("addNum", "mc/num_txt").onFrame(2).textField(),
        Need::asset("minu").clip().label("getBtn"),
        Need::asset("getOutMc").clip(),
        Need::child("getOutMc", "yes_btn").onLastFrame(),
        Need::child("getOutMc", "no_btn").onLastFrame(),
        Need::sound("BgSound_LOBBY"),
        Need::sound("BgSound_W"),
        Need::sound("clickSound"),
        Need::font("Andika"),
    };
    for (const char* d : {"gold_mcO", "gold_mcT", "gold_mcH", "gold_mcK"}) n.push_back(Need::child("score", d).frames(10));
    for (const char* c : {"visi_mc", "back_btn", "share_btn", "about_btn", "lobby_btn", "quit_btn", "aboutOus_mc",
                          "aboutOus_mc/back_btn", "aboutOus_mc/visi_mc"})
        n.push_back(Need::child("minu", c).onLabel("getBtn"));
    return n;
}

} // namespace classes
