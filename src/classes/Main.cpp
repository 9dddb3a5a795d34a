#include "classes/Main.hpp"
#include "classes/tool/RecordField.hpp"

#include <ctime>
#include <iostream>

#include "classes/AddAnalyticsMain.hpp"
#include "classes/ControlOrientation.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/NavigateToUrlWeb.hpp"
#include "classes/ParentGateMain.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/tool/ClearAllMcMain.hpp"
#include "classes/tool/FiltersMain.hpp"
#include "runtime/Runtime.hpp"

namespace classes {

using tool::AddClipMain;
using tool::ClearAllMcMain;
using tool::FiltersMain;
using Target = tool::PlayToFrame::Target;

static const std::vector<std::string> kLobbyEvents = {"soundClick", "minuClick", "backLobby", "moreClick",
                                                      "ballGame",   "waterGame", "testGame", "parentsClick"};

LocalDate LocalDate::today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}


Main::Main(std::shared_ptr<const GameRegistry> games, LocalDate date)
    : _rt(rt::Runtime::current()), _games(std::move(games)) {
    if (!_games) throw std::invalid_argument("Main needs the app's game registry");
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
    // last: the orientation lock
    _control = std::make_unique<ControlOrientation>(runtime().stage());
}

Main::~Main() = default;

// ---------------------------------------------------------------- screens

void Main::release(std::shared_ptr<rt::MovieClip>& mc) {
    runtime().releaseAtTickEnd(std::move(mc));
    mc.reset();
}

void Main::listenScreen(rt::MovieClip& screen, const std::vector<std::string>& events, bool attach) {
    struct Row {
        const char* ev;
        void (Main::*fn)(rt::Event*);
    };
    static const Row rows[] = {{"soundClick", &Main::onSoundEvent},  {"minuClick", &Main::onMinuEvent},
                               {"backLobby", &Main::onBackLobby},    {"moreClick", &Main::onMoreGameEvent},
                               {"ballGame", &Main::onGameEvent},     {"testGame", &Main::onGameEvent},
                               {"waterGame", &Main::onGameEvent},    {"getNextGame", &Main::onGetNextGame},
                               {"getNextBtn", &Main::onGetNextBtn},  {"parentsClick", &Main::onParentsEvent}};
    for (const auto& e : events)
        for (const auto& r : rows)
            if (e == r.ev) attach ? screen.on(e, this, r.fn) : screen.off(e, this, r.fn);
}

void Main::startMusic(const std::string& music) {
    toSound.onPlayBgSound(music);
    if (!_soundBool) toSound.onStopBgSound();
}

void Main::onPlayGame() {
    if (_logoMc) {
        _logoMc->gotoAndStop(_logoMc->totalFrames());
        toFrame.onStopMcEnter(*_logoMc);
        ClearAllMcMain::onClearAllMc(*this);
        release(_logoMc);
        if (_closeMc) release(_closeMc); // the open quit dialog went with the logo
    } else if (_lobbyMc || _gameMc) {
        return; // the logo has ended once already
    }
    onAddLobbyMc();
    onGoldMcEvent(0);
    onInit();
}

void Main::onAddLobbyMc() {
    onCloseGate(); // a gate over the screen that went goes with it
    startMusic("BgSound_LOBBY");
    _lobbyMc = std::dynamic_pointer_cast<LobbyMain>(AddClipMain::sceneLoadHandler(*this, "classes.LobbyMain"));
    if (!_lobbyMc) throw std::runtime_error("asset \"classes.LobbyMain\" is not the home menu class");
    listenScreen(*_lobbyMc, kLobbyEvents, true);
    _screenKeys = _lobbyMc->keyRows();
    setFocus(_lobbyMc->childByName("start_btn1").get(), false);
}

void Main::onDeleLobbyMc() {
    if (!_lobbyMc) return;
    listenScreen(*_lobbyMc, kLobbyEvents, false);
    _lobbyMc->onAddEvent(false);
    ClearAllMcMain::onClearAllMc(*_lobbyMc);
    removeChild(_lobbyMc.get());
    _screenKeys.clear();
    runtime().releaseAtTickEnd(std::move(_lobbyMc));
    _lobbyMc.reset();
}

// The pickers gone, the home menu as it first was, the focus on the first range.
void Main::backToHomeState() {
    auto kids = _lobbyMc->children();
    for (auto& c : kids)
        if (c->assetName == "shapeMc" || c->assetName == "colorMc") _lobbyMc->removeChild(c.get());
    _lobbyMc->onBackLobby();
    setFocus(_lobbyMc->childByName("start_btn1").get());
}

void Main::onGameEvent(rt::Event* e) {
    if (e) onOpenGame(e->type);
}

void Main::onOpenGame(const std::string& screenAsset) {
    if (!_lobbyMc) return;
    const GameScreen* g = _games->game(screenAsset);
    if (!g || !runtime().library().clip(screenAsset)) {
        // Not in this build: back to the home state rather than a dead picker.
        std::cerr << "numberpond: the screen \"" << screenAsset << "\" is not in this build\n";
        backToHomeState();
        return;
    }
    // Each game's questions come from its own stream, whatever was drawn before.
    runtime().startStream(screenAsset);
    if (g->takesPicks) {
        _messageMc["ballNumArr"] = _lobbyMc->ballNumArr;
        _messageMc["ballColorArr"] = _lobbyMc->ballColorArr;
        _messageMc["ballShapeArr"] = _lobbyMc->ballShapeArr;
    }
    onCloseGate();
    onDeleLobbyMc();
    toSound.onStopBgSound();
    startMusic(g->music);
    _gameMc = AddClipMain::sceneLoadHandler(*this, screenAsset);
    _gameName = screenAsset;
    if (!g->firstFocus.empty()) setFocus(childPath(_gameMc.get(), g->firstFocus), false);
    toGame = g->makeDriver(*this, _gameMc);
    if (toGame) _screenKeys = toGame->keyRows();
    listenScreen(*_gameMc, g->events, true);
    onGoldMcEvent(tool::RecordField::gold(_messageMc));
}

void Main::onBackLobby(rt::Event*) {
    if (_gameMc) {
        dropGameScreen();
    } else if (_lobbyMc) {
        _lobbyMc->onBackLobby();
        setFocus(_lobbyMc->childByName("start_btn1").get());
    }
    toSound.onMakeTipsSound("clickSound");
    onGoldMcEvent(tool::RecordField::gold(_messageMc));
}

// The game screen taken down for the home menu, with fresh music.
void Main::dropGameScreen() {
    onCutFocusWords();
    if (toGame) toGame->onLeave();
    if (!_gameMc) return; // the driver's last call went home already
    if (const GameScreen* g = _games->game(_gameName)) listenScreen(*_gameMc, g->events, false);
    ClearAllMcMain::onClearAllMc(*_gameMc);
    removeChild(_gameMc.get());
    _screenKeys.clear();
    release(_gameMc);
    runtime().releaseAtTickEnd(std::move(toGame));
    toGame.reset();
    _gameName.clear();
    toSound.onStopBgSound();
    // The remote can leave from under an open overlay: it goes with the game.
    if (_minuMc) {
        onAddMinuBtnEvent(false);
        removeChild(_minuMc.get());
        release(_minuMc);
    }
    onAddLobbyMc();
}

void Main::onSoundEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    if (_soundBool) toSound.onStopBgSound();
    else toSound.onContinueBgSound();
    _soundBool = !_soundBool;
}

void Main::onMoreGameEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    onOpenLink(DeploySettings::get().moreGamesUrl);
}

// ---------------------------------------------------------------- lifecycle

void Main::deactivateHandler(rt::Event*) {
    onCutFocusWords();
    toSound.onStopBgSound();
    if (_logoMc) toFrame.onStopMcEnter(*_logoMc);
    if (toGame) toGame->onBackground();
}

void Main::activateHandler(rt::Event*) {
    if (_soundBool && !_logoMc) toSound.onContinueBgSound();
    if (_logoMc) {
        toFrame.onFrame(*_logoMc, Target::toFrame(_logoMc->totalFrames()), [this] { onPlayGame(); });
        _logoMc->gotoAndStop(_logoMc->totalFrames());
    }
    if (toGame) toGame->onForeground();
}

// ---------------------------------------------------------------- remote focus

void Main::clearFocus() {
    if (_miBtnMc) _miBtnMc->setFilters({});
}

void Main::setFocus(rt::DisplayObject* control, bool clearOld) {
    if (clearOld) clearFocus();
    if (!control) return;
    _miBtnMc = control->shared_from_this();
    FiltersMain::toFocusGlow(*_miBtnMc);
}

rt::DisplayObject* Main::focusAfterQuitRefused() {
    if (_gateMc) return _gateMc->firstControl();
    if (_lobbyMc) return _lobbyMc->focusAfterQuitRefused();
    if (toGame) return toGame->firstControl();
    return nullptr;
}

void Main::onGetNextBtn(rt::Event*) {
    if (_gameMc) setFocus(childPath(_gameMc.get(), "next_btn"), true);
}

void Main::onGetNextGame(rt::Event*) {
    clearFocus();
    if (toGame) setFocus(toGame->firstControl(), false);
}

// The shared dispatch: marker off, at most one row, marker back on the focus
// (moved or not) unless the row ends the key press. While the logo plays
// only the quit dialog's rows apply; a screen offering no rows takes no keys.
// An open gate takes the keys from the screen beneath it.
void Main::onGetKeyDown(int code) {
    FocusMap rows;
    if (_gateMc) {
        rows = _gateKeys;
    } else if (!_logoMc) {
        if (_screenKeys.empty()) return;
        rows = _screenKeys;
    }
    auto quit = quitDialogKeys();
    rows.insert(rows.end(), quit.begin(), quit.end());
    onCutFocusWords();
    const auto before = _miBtnMc.lock();
    clearFocus();
    bool ended = false;
    if (const FocusRow* row = findRow(rows, _miBtnMc.get(), code)) {
        FocusRow r = *row; // the row's own screen may go during its action
        auto focus = _miBtnMc.lock();
        if (r.act && focus) r.act(*focus);
        ended = r.ends;
        if (!ended && r.to)
            if (rt::DisplayObject* next = r.to()) _miBtnMc = next->shared_from_this();
    }
    if (!ended && _miBtnMc) FiltersMain::toFocusGlow(*_miBtnMc);
    onSpeakFocus(code, before.get());
}

void Main::onSpeakFocus(int code, const rt::DisplayObject* before) {
    using namespace rt::key;
    if (!DeploySettings::get().speakOnFocus || !toGame || _gateMc || _closeMc || _minuMc) return;
    if (code != LEFT && code != RIGHT && code != UP && code != DOWN) return;
    auto focus = _miBtnMc.lock();
    if (!focus || focus.get() == before || toGame->speaking()) return;
    auto words = toGame->focusWords(*focus);
    if (words.empty()) return;
    toFocusSound.onMakeTipsSound(words, [this] { off(rt::ev::ENTER_FRAME, this, &Main::onFocusWordsTick); });
    on(rt::ev::ENTER_FRAME, this, &Main::onFocusWordsTick);
}

void Main::onCutFocusWords() {
    off(rt::ev::ENTER_FRAME, this, &Main::onFocusWordsTick);
    toFocusSound.onCutTipsSound();
}

void Main::onFocusWordsTick(rt::Event*) {
    if (!toFocusSound._tgSoundIn || !toGame || toGame->speaking()) onCutFocusWords();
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
