#include "classes/Main.hpp"

#include <iostream>

#include "classes/AddAnalyticsMain.hpp"
#include "classes/ControlOrientation.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/NavigateToUrlWeb.hpp"
#include "classes/ShellScreens.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/tool/ClearAllMcMain.hpp"
#include "classes/tool/RecordField.hpp"
#include "runtime/Runtime.hpp"

namespace classes {

using tool::AddClipMain;
using tool::ClearAllMcMain;

const std::string Main::kNone;
static const char* const kLogo = "LogoAnimationMc";
static const char* const kHome = "classes.LobbyMain";
static const char* const kRest = "restingMc";
// What the child sees of a finished stage or quiz run before the rest.
static constexpr double kRestAfterSaveMs = 4000;

Main::Main(rt::Runtime& rt, std::shared_ptr<const GameRegistry> games, DeploySettings settings, LocalDate date)
    : _rt(rt), _games(std::move(games)), _settings(std::move(settings)), _gold(*this), _layers(*this),
      _overlay(*this, _rt, toSound,
               {[this] { onMinuBack(); },
                [this] {
                    auto review = [this] { NavigateToUrlWeb::onEvaluateThisApp(_rt, _settings.reviewLinkHost, _settings.shareId); };
                    if (_settings.parentalGate || _settings.kiosk) _gate.open(review);
                    else review();
                },
                [this] { onMinuLobby(); }, [this] { onLeave([this] { _rt.exit(); }); }}),
      _quit(*this, _rt, {[this] { setFocus(_quit.yes(), true); }, [this] { _rt.exit(); }, [this] { onCloseMcNoClickEvent(); }}),
      _gate(*this, _rt, _layers, {[this] { return _focus.ref(); }, [this](rt::DisplayObject* c, bool clearOld) { setFocus(c, clearOld); }},
            [this] { return _gold.seconds(); }),
      _limit([this] { return dayText(); }), _focus(*this) {
    if (!_games) throw std::invalid_argument("Main needs the app's game registry");
    name = "Main";
    _gate.lock().load();
    _gold.onSecond([this] {
        _gate.lock().onSecond();
        if (_limit.onSecond()) onLimitReached();
    });
    AddAnalyticsMain::onStartAddAnalytics(_rt, _settings.analyticsKey);
    // 1. the date of this start
    dateMc = date;
    _limit.load();
    // 2. the logo, stretched to the stage and watched to its last frame
    auto logo = AddClipMain::sceneLoadHandler(*this, kLogo);
    logo->setWidth(1024);
    logo->setHeight(768);
    show(kLogo, false, logo, std::make_unique<LogoScreen>(logo, [this] { onPlayGame(); }), {});
    // 3. the stage fills the screen on both axes: the renderer's job on every backend
    // 4. the device stays awake
    _rt.setKeepAwake(true);
    // 5. the application's notifications and keys
    _rt.app().on(rt::ev::ACTIVATE, this, &Main::activateHandler);
    _rt.app().on(rt::ev::DEACTIVATE, this, &Main::deactivateHandler);
    _rt.app().on(rt::ev::KEY_DOWN, this, &Main::keyHandler);
    // last: the orientation lock
    _control = std::make_unique<ControlOrientation>(_rt.stage());
}

Main::~Main() = default;

std::shared_ptr<rt::MovieClip> Main::logo() const { return _shown.name == kLogo ? _shown.clip : nullptr; }

std::shared_ptr<LobbyMain> Main::home() const {
    return _shown.name == kHome ? std::static_pointer_cast<LobbyMain>(_shown.clip) : nullptr;
}

std::shared_ptr<rt::MovieClip> Main::resting() const { return _shown.name == kRest ? _shown.clip : nullptr; }

std::optional<HomePicks> Main::homePicks() const {
    auto h = home();
    if (!h) return std::nullopt;
    return HomePicks{h->ballNumArr, h->ballColorArr, h->ballShapeArr};
}

// ---------------------------------------------------------------- screens

// The shell's events and what handles each; a registered game's name, sent
// by the home menu, opens that game.
void Main::listenScreen(bool attach) {
    struct Row {
        const char* ev;
        void (Main::*fn)(rt::Event*);
    };
    static const Row rows[] = {{"soundClick", &Main::onSoundEvent},     {"minuClick", &Main::onMinuEvent},
                               {"backLobby", &Main::onBackLobby},       {"moreClick", &Main::onMoreGameEvent},
                               {"getNextGame", &Main::onGetNextGame},   {"getNextBtn", &Main::onGetNextBtn},
                               {"parentsClick", &Main::onParentsEvent}, {"quitClick", &Main::onHomeQuitEvent}};
    if (!_shown.clip) return;
    rt::MovieClip& screen = *_shown.clip;
    for (const auto& e : _shown.events) {
        void (Main::*fn)(rt::Event*) = &Main::onGameEvent;
        for (const auto& r : rows)
            if (e == r.ev) fn = r.fn;
        attach ? screen.on(e, this, fn) : screen.off(e, this, fn);
    }
}

void Main::show(std::string screenName, bool game, std::shared_ptr<rt::MovieClip> clip, std::unique_ptr<Screen> screen,
                std::vector<std::string> events) {
    _shown = {std::move(screenName), game, std::move(clip), std::move(screen), std::move(events)};
    listenScreen(true);
    _layers.setScreen(_shown.screen.get(), _shown.clip, _shown.screen ? _shown.screen->keyRows() : FocusMap{});
}

// The screen shown is told it is leaving, stops being heard and goes; the
// layers that belong to it (the overlay, the gate) go with it.
bool Main::leaveShown() {
    _focus.cutWords();
    if (Screen* s = _shown.screen.get()) {
        s->onLeave();
        if (_shown.screen.get() != s) return false; // it went home from its last call
    }
    listenScreen(false);
    _layers.setScreen(nullptr, nullptr, {});
    if (_overlay.clip()) {
        _overlay.close();
        _layers.close(Layer::Overlay, false);
    }
    _gate.close();
    if (_shown.clip) {
        ClearAllMcMain::onClearAllMc(*_shown.clip);
        removeChild(_shown.clip.get());
        _rt.releaseAtTickEnd(std::move(_shown.clip));
    }
    _rt.releaseAtTickEnd(std::move(_shown.screen));
    _shown = {};
    return true;
}

void Main::startMusic(const std::string& music) {
    toSound.onPlayBgSound(music);
    if (!_soundBool) toSound.onStopBgSound();
}

// The logo's end: everything on the shell is cleared (an open quit dialog
// with it), then the home menu and the start-of-run steps.
void Main::onPlayGame() {
    if (_shown.name != kLogo) return; // the logo has ended once already
    leaveShown();
    ClearAllMcMain::onClearAllMc(*this);
    if (_quit.clip()) {
        _quit.forget();
        _layers.close(Layer::QuitDialog, false);
    }
    onAddLobbyMc();
    onGoldMcEvent(0);
    onLoadMessage("test");
    if (_record.startRun(dayText())) {
        onSaveMessage("test");
        onLoadMessage("test");
    }
}

void Main::onAddLobbyMc() {
    if (_limit.reached()) {
        onRest();
        return;
    }
    startMusic("BgSound_LOBBY");
    auto lobby = std::dynamic_pointer_cast<LobbyMain>(AddClipMain::sceneLoadHandler(*this, kHome));
    if (!lobby) throw std::runtime_error("asset \"classes.LobbyMain\" is not the home menu class");
    std::vector<std::string> events = {"soundClick", "minuClick", "backLobby", "moreClick", "parentsClick", "quitClick"};
    for (const auto& g : _games->gameNames())
        if (_games->game(g)->fromHome) events.push_back(g);
    show(kHome, false, lobby, std::make_unique<HomeScreen>(lobby), std::move(events));
    setFocus(lobby->childByName("start_btn1").get(), false);
}

void Main::onGameEvent(rt::Event* e) {
    if (e) onOpenGame(e->type);
}

void Main::onOpenGame(const std::string& screenAsset) {
    auto lobby = home();
    const GameScreen* g = _games->game(screenAsset);
    // From the resting screen only the grown-ups' own screens open.
    if (!lobby && !(resting() && g && g->atLimit == GameScreen::AtLimit::Never)) return;
    if (!g || !_rt.library().clip(screenAsset)) {
        // Not in this build: back to the home state rather than a dead picker.
        std::cerr << "numberpond: the screen \"" << screenAsset << "\" is not in this build\n";
        if (lobby) setFocus(HomeScreen::backHome(*lobby, true));
        return;
    }
    // Each game's questions come from its own stream, whatever was drawn before.
    _rt.startStream(screenAsset);
    if (g->takesPicks && lobby) {
        record()["ballNumArr"] = lobby->ballNumArr;
        record()["ballColorArr"] = lobby->ballColorArr;
        record()["ballShapeArr"] = lobby->ballShapeArr;
    }
    leaveShown();
    toSound.onStopBgSound();
    startMusic(g->music);
    auto clip = AddClipMain::sceneLoadHandler(*this, screenAsset);
    if (!g->firstFocus.empty()) setFocus(childPath(clip.get(), g->firstFocus), false);
    show(screenAsset, true, clip, g->makeDriver(*this, clip), g->events);
    onGoldMcEvent(tool::RecordField::gold(record()));
}

void Main::onBackLobby(rt::Event*) {
    if (_shown.game) {
        if (leaveShown()) {
            toSound.onStopBgSound();
            onAddLobbyMc();
        }
    } else if (resting()) {
        return;
    } else if (auto lobby = home()) {
        setFocus(HomeScreen::backHome(*lobby, false));
    }
    toSound.onMakeTipsSound("clickSound");
    onGoldMcEvent(tool::RecordField::gold(record()));
}

void Main::onSoundEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    if (_soundBool) toSound.onStopBgSound();
    else toSound.onContinueBgSound();
    _soundBool = !_soundBool;
}

void Main::onMoreGameEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    onOpenLink(_settings.moreGamesUrl);
}

void Main::onParentsEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    _gate.open([this] { onOpenGame("parentsView"); });
}

// ---------------------------------------------------------------- layers

void Main::onMinuEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    if (auto clip = _overlay.open()) _layers.open(Layer::Overlay, clip, LayerStack::Keys::Pass);
}

void Main::onMinuBack() {
    _overlay.close();
    _layers.close(Layer::Overlay);
}

void Main::onMinuLobby() {
    _overlay.close();
    _layers.close(Layer::Overlay, false);
    if (_shown.game) onBackLobby();
}

void Main::onStartQuit_Event() {
    auto clip = _quit.open();
    if (!clip) return;
    toSound.onStopBgSound();
    _layers.open(Layer::QuitDialog, clip, LayerStack::Keys::Add,
                 _quit.keyRows([this] {
                     setFocus(firstControlShown(), false);
                 }));
}

void Main::onCloseMcYesClickEvent(rt::Event*) { _rt.exit(); }

void Main::onCloseWindow() {
    onLeave([this] { _rt.exit(); });
}

void Main::onLeave(std::function<void()> leave) {
    if (_settings.kiosk) _gate.open(std::move(leave));
    else leave();
}

// Kiosk mode: the home menu's quit button asks the gate before its panel.
void Main::onHomeQuitEvent(rt::Event*) {
    _gate.open([this] {
        if (auto h = home()) h->onOpenQuitPanel();
    });
}

void Main::onCloseMcNoClickEvent() {
    _quit.close();
    if (!logo() && _soundBool) toSound.onContinueBgSound();
    _layers.close(Layer::QuitDialog);
}

void Main::onOpenLink(const std::string& url) {
    if (!_settings.parentalGate && !_settings.kiosk) {
        NavigateToUrlWeb::onOpenUrl(_rt, url);
        return;
    }
    _gate.open([this, url] { NavigateToUrlWeb::onOpenUrl(_rt, url); });
}

// ---------------------------------------------------------------- record and gold

void Main::onSaveMessage(const std::string& store) {
    if (auto failed = _record.save(store, _gold.seconds())) _saveNotice.show(*this, *failed);
    if (_restDue) onRestAfterSave();
}

// ---------------------------------------------------------------- the play limit

void Main::setPlayLimit(int minutes) {
    if (_limit.setMinutes(minutes)) _restDue = false; // asked again as the grown-up leaves
}

void Main::onLimitReached() {
    if (_shown.name == kHome) return onRest();
    if (!_shown.game) return; // the logo ends into the rest; the rest is shown already
    const GameScreen* g = _games->game(_shown.name);
    const auto at = g ? g->atLimit : GameScreen::AtLimit::AfterSave;
    if (at == GameScreen::AtLimit::AtOnce) onRest();
    else if (at == GameScreen::AtLimit::AfterSave) _restDue = true;
}

// The game has saved what it finished: the child sees it a moment, then rests.
void Main::onRestAfterSave() {
    if (_restSoon || !_shown.game) return;
    _restSoon = std::make_unique<rt::Timer>(kRestAfterSaveMs, 1);
    _restSoon->on(rt::ev::TIMER, this, &Main::onRestTimer);
    _restSoon->start();
}

void Main::onRestTimer(rt::Event*) { onRest(); }

void Main::onRest() {
    _restDue = false;
    if (_restSoon) {
        _restSoon->stop();
        _rt.releaseAtTickEnd(std::move(_restSoon));
    }
    if (resting()) return;
    if (!leaveShown()) return; // it went home from its last call, and so to the rest
    toSound.onStopBgSound();
    startMusic("BgSound_REST");
    auto clip = AddClipMain::sceneLoadHandler(*this, kRest);
    auto screen = std::make_unique<RestScreen>(clip);
    RestScreen* rest = screen.get();
    show(kRest, false, clip, std::move(screen), {"parentsClick"});
    setFocus(rest->firstControl(), false);
    toSound.onMakeTipsSound("restSound");
    onGoldMcEvent(tool::RecordField::gold(record()));
}

void Main::onLoadMessage(const std::string& store) {
    if (auto gold = _record.load(store)) onGoldMcEvent(*gold);
}

void Main::onGoldMcEvent(long long amount, bool popup, const std::string& text) {
    _gold.show(amount, popup, text);
    if (_gold.clip()) _gold.clip()->visible = !resting(); // no gold and no clock while the child rests
    _layers.restack(); // the layers stay over everything they cover
}

// ---------------------------------------------------------------- keys and lifecycle

void Main::keyHandler(rt::Event* e) {
    if (e->keyCode == rt::key::BACK || e->keyCode == rt::key::MENU) {
        _focus.cutWords();
        e->preventDefault(); // the app is neither closed nor sent away
        // Kiosk mode: the gate first, then the quit dialog as ever; a key
        // while the gate is up leaves it there.
        if (_settings.kiosk && !_quit.clip()) {
            _gate.open([this] {
                onStartQuit_Event();
                toSound.onStopBgSound();
            });
            return;
        }
        onStartQuit_Event();
        toSound.onStopBgSound();
        return;
    }
    onGetKeyDown(e->keyCode);
}

void Main::onGetNextBtn(rt::Event*) {
    if (_shown.clip) setFocus(childPath(_shown.clip.get(), "next_btn"), true);
}

void Main::onGetNextGame(rt::Event*) {
    _focus.clear();
    if (_shown.screen) setFocus(_shown.screen->firstControl(), false);
}

rt::DisplayObject* Main::firstControlShown() {
    if (_gate.clip()) return _gate.clip()->firstControl();
    return _shown.screen ? _shown.screen->firstControl() : nullptr;
}

// The rows of what takes the keys; a game speaks the numbers an arrow lands on.
void Main::onGetKeyDown(int code) {
    const std::optional<FocusMap> rows = _layers.keyRows();
    if (!rows) return;
    if (!_layers.shows(_focus.get())) {
        // A focus on nothing shown (its control taken down, or none placed
        // here): the key only brings the focus back, where it can be seen.
        if (rt::DisplayObject* first = firstControlShown()) {
            _focus.cutWords();
            setFocus(first, true);
            return;
        }
    }
    _focus.press(*rows, code, _settings.speakOnFocus && _shown.game && !_layers.anyOpen() ? _shown.screen.get() : nullptr);
}

void Main::deactivateHandler(rt::Event*) {
    _gate.lock().save();
    _limit.save();
    _focus.cutWords();
    toSound.onStopBgSound();
    if (_shown.screen) _shown.screen->onBackground();
}

void Main::activateHandler(rt::Event*) {
    if (_soundBool && !logo()) toSound.onContinueBgSound();
    if (_shown.screen) _shown.screen->onForeground();
    // Away from a game past the limit: back, the child finds the rest.
    if (_restDue || (_shown.game && _limit.reached() && _games->game(_shown.name) &&
                     _games->game(_shown.name)->atLimit != GameScreen::AtLimit::Never))
        onRest();
}

} // namespace classes
