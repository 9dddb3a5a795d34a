#include "classes/ScreenFlow.hpp"

#include <algorithm>
#include <iostream>

#include "classes/DeploySettings.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/ShellScreens.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/tool/ClearAllMcMain.hpp"
#include "classes/tool/RecordField.hpp"
#include "runtime/Runtime.hpp"

namespace classes {

using tool::AddClipMain;
using tool::ClearAllMcMain;

static const char* const kLogo = "LogoAnimationMc";
static const char* const kHome = "classes.LobbyMain";
static const char* const kRest = "restingMc";
static const char* const kPicker = "childPicker";

ScreenFlow::ScreenFlow(rt::Container& root, Shell& shell, ShellMusic& music, ShellLayers& layers, LimitWatch& limit,
                       RemoteFocus& focus, Hooks hooks)
    : _root(root), _shell(shell), _rt(shell.runtime()), _music(music), _layers(layers), _limit(limit), _focus(focus),
      _hooks(std::move(hooks)) {}

std::shared_ptr<rt::MovieClip> ScreenFlow::logo() const { return _shown.name == kLogo ? _shown.clip : nullptr; }

std::shared_ptr<LobbyMain> ScreenFlow::home() const {
    return _shown.name == kHome ? std::static_pointer_cast<LobbyMain>(_shown.clip) : nullptr;
}

std::shared_ptr<rt::MovieClip> ScreenFlow::resting() const { return _shown.name == kRest ? _shown.clip : nullptr; }
std::shared_ptr<rt::MovieClip> ScreenFlow::picker() const { return _shown.name == kPicker ? _shown.clip : nullptr; }

// The shell's events and what handles each; a registered game's name, sent
// by the home menu, opens that game.
void ScreenFlow::listenScreen() {
    struct Row {
        const char* ev;
        void (ScreenFlow::*fn)(rt::Event*);
    };
    static const Row rows[] = {{"soundClick", &ScreenFlow::onSoundEvent},     {"minuClick", &ScreenFlow::onMinuEvent},
                               {"backLobby", &ScreenFlow::onBackLobby},       {"moreClick", &ScreenFlow::onMoreGameEvent},
                               {"getNextGame", &ScreenFlow::onGetNextGame},   {"getNextBtn", &ScreenFlow::onGetNextBtn},
                               {"parentsClick", &ScreenFlow::onParentsEvent}, {"quitClick", &ScreenFlow::onHomeQuitEvent}};
    if (!_shown.clip) return;
    rt::MovieClip& screen = *_shown.clip;
    for (const auto& e : _shown.events) {
        void (ScreenFlow::*fn)(rt::Event*) = &ScreenFlow::onGameEvent;
        for (const auto& r : rows)
            if (e == r.ev) fn = r.fn;
        screen.on(e, this, fn);
    }
}

void ScreenFlow::show(std::string screenName, bool game, std::shared_ptr<rt::MovieClip> clip, std::unique_ptr<Screen> screen,
                      std::vector<std::string> events) {
    _shown = {std::move(screenName), game, std::move(clip), std::move(screen), std::move(events)};
    listenScreen();
    _layers.setScreen(_shown.screen.get(), _shown.clip, _shown.screen ? _shown.screen->keyRows() : FocusMap{});
}

// The layers that belong to the screen (the overlay, the gate) go with it.
bool ScreenFlow::leaveShown() {
    _focus.cutWords();
    if (Screen* s = _shown.screen.get()) {
        s->onLeave();
        if (_shown.screen.get() != s) return false; // it went home from its last call
    }
    if (_shown.clip) _shown.clip->offAllInTree(this); // the shell stops hearing it and its child picture
    _layers.screenLeaving();
    if (_shown.clip) {
        ClearAllMcMain::onClearAllMc(*_shown.clip);
        _root.removeChild(_shown.clip.get());
        _rt.releaseAtTickEnd(std::move(_shown.clip));
    }
    _rt.releaseAtTickEnd(std::move(_shown.screen));
    _shown = {};
    return true;
}

void ScreenFlow::showLogo() {
    auto logo = AddClipMain::sceneLoadHandler(_root, kLogo);
    logo->setWidth(1024);
    logo->setHeight(768);
    show(kLogo, false, logo, std::make_unique<LogoScreen>(logo, [this] { onPlayGame(); }), {});
}

// The logo's end: everything on the shell is cleared (an open quit dialog
// with it), then the home menu and the start-of-run steps.
void ScreenFlow::onPlayGame() {
    if (_shown.name != kLogo) return; // the logo has ended once already
    leaveShown();
    ClearAllMcMain::onClearAllMc(_root);
    _layers.forgetQuit();
    // From the second child on, the child says who plays first.
    if (_shell.childCards().size() > 1) return showPicker();
    onAddLobbyMc();
    if (_hooks.runStarts) _hooks.runStarts();
}

void ScreenFlow::showPicker() {
    if (_limit.reached()) return onRest();
    _music.start("BgSound_LOBBY");
    auto clip = AddClipMain::sceneLoadHandler(_root, kPicker);
    auto screen = std::make_unique<PickerScreen>(clip, _shell.childCards(), [this](int id) { onPickChild(id); });
    PickerScreen* p = screen.get();
    show(kPicker, false, clip, std::move(screen), {});
    if (!_layers.quitDialog()) _focus.set(p->firstControl(), false);
    _music.sounds().onMakeTipsSound("pickSound");
    _shell.onGoldMcEvent(0); // the first call starts the play clock; the counter waits for a child
}

void ScreenFlow::onPickChild(int id) {
    if (!picker()) return;
    _music.click();
    if (!leaveShown()) return;
    _music.stop();
    if (_hooks.childPlays) _hooks.childPlays(id);
}

// The home menu's picture of the child playing: back to the pictures.
void ScreenFlow::onChildPictureEvent(rt::Event*) {
    if (!home()) return;
    _music.click();
    if (!leaveShown()) return;
    _music.stop();
    showPicker();
}

void ScreenFlow::onAddLobbyMc() {
    if (_limit.reached()) {
        onRest();
        return;
    }
    _music.start("BgSound_LOBBY");
    auto lobby = std::dynamic_pointer_cast<LobbyMain>(AddClipMain::sceneLoadHandler(_root, kHome));
    if (!lobby) throw std::runtime_error("asset \"classes.LobbyMain\" is not the home menu class");
    std::vector<std::string> events = {"soundClick", "minuClick", "backLobby", "moreClick", "parentsClick", "quitClick"};
    const GameRegistry& games = _shell.games();
    for (const auto& g : games.gameNames())
        if (games.game(g)->fromHome) events.push_back(g);
    show(kHome, false, lobby, std::make_unique<HomeScreen>(lobby), std::move(events));
    // Built under an open quit dialog (the aquarium left in the background),
    // the focus stays on the dialog's answers; No gives it to the menu.
    if (!_layers.quitDialog()) _focus.set(lobby->childByName("start_btn1").get(), false);
    if (auto b = lobby->childAs<rt::MovieClip>("child_btn")) {
        const auto kids = _shell.childCards();
        auto c = std::find_if(kids.begin(), kids.end(), [&](const ChildCard& k) { return k.id == _shell.currentChild(); });
        b->visible = kids.size() > 1 && c != kids.end();
        if (b->visible) {
            if (auto face = b->childAs<rt::MovieClip>("face_mc")) face->gotoAndStop(c->picture);
            b->buttonMode = true;
            b->on(rt::ev::CLICK, this, &ScreenFlow::onChildPictureEvent);
        }
    }
}

void ScreenFlow::onGameEvent(rt::Event* e) {
    if (e) onOpenGame(e->type);
}

void ScreenFlow::onOpenGame(const std::string& screenAsset) {
    auto lobby = home();
    const GameScreen* g = _shell.games().game(screenAsset);
    // From the resting screen only the grown-ups' own screens open.
    if (!lobby && !(resting() && g && g->atLimit == GameScreen::AtLimit::Never)) return;
    if (!g || !_rt.library().clip(screenAsset)) {
        // Not in this build: back to the home state rather than a dead picker.
        std::cerr << "numberpond: the screen \"" << screenAsset << "\" is not in this build\n";
        if (lobby) _focus.set(HomeScreen::backHome(*lobby, true));
        return;
    }
    // Each game's questions come from its own stream, whatever was drawn before.
    _rt.startStream(screenAsset);
    if (g->takesPicks && lobby) {
        _shell.record()["ballNumArr"] = lobby->ballNumArr;
        _shell.record()["ballColorArr"] = lobby->ballColorArr;
        _shell.record()["ballShapeArr"] = lobby->ballShapeArr;
    }
    leaveShown();
    _music.stop();
    _music.start(g->music);
    auto clip = AddClipMain::sceneLoadHandler(_root, screenAsset);
    if (!g->firstFocus.empty()) _focus.set(childPath(clip.get(), g->firstFocus), false);
    show(screenAsset, true, clip, g->makeDriver(_shell, clip), g->events);
    _shell.onGoldMcEvent(tool::RecordField::gold(_shell.record()));
}

void ScreenFlow::onBackLobby(rt::Event*) {
    if (_shown.game) {
        if (leaveShown()) {
            _music.stop();
            // The parents' view may have shown another child, or removed the one playing.
            if (_hooks.homeAgain) _hooks.homeAgain();
            else onAddLobbyMc();
        }
    } else if (resting()) {
        return;
    } else if (auto lobby = home()) {
        _focus.set(HomeScreen::backHome(*lobby, false));
    }
    _music.click();
    _shell.onGoldMcEvent(tool::RecordField::gold(_shell.record()));
}

void ScreenFlow::onSoundEvent(rt::Event*) { _music.toggle(); }

void ScreenFlow::onMinuEvent(rt::Event*) { _layers.openOverlay(); }

void ScreenFlow::onMoreGameEvent(rt::Event*) {
    _music.click();
    _layers.openLink(_shell.settings().moreGamesUrl);
}

void ScreenFlow::onParentsEvent(rt::Event*) {
    _music.click();
    _layers.openGate([this] { onOpenGame("parentsView"); });
}

// Kiosk mode: the home menu's quit button asks the gate before its panel.
void ScreenFlow::onHomeQuitEvent(rt::Event*) {
    _layers.openGate([this] {
        if (auto h = home()) h->onOpenQuitPanel();
    });
}

void ScreenFlow::onGetNextBtn(rt::Event*) {
    if (_shown.clip) _focus.set(childPath(_shown.clip.get(), "next_btn"), true);
}

void ScreenFlow::onGetNextGame(rt::Event*) {
    _focus.clear();
    if (_shown.screen) _focus.set(_shown.screen->firstControl(), false);
}

LimitWatch::AtLimit ScreenFlow::atLimitShown() const {
    using At = LimitWatch::AtLimit;
    if (_shown.name == kHome || _shown.name == kPicker) return At::AtOnce;
    if (!_shown.game) return At::Never; // the logo ends into the rest; the rest is shown already
    const GameScreen* g = _shell.games().game(_shown.name);
    return g ? g->atLimit : At::AfterSave;
}

void ScreenFlow::onRest() {
    _limit.resting();
    if (resting()) return;
    if (!leaveShown()) return; // it went home from its last call, and so to the rest
    _music.stop();
    _music.start("BgSound_REST");
    auto clip = AddClipMain::sceneLoadHandler(_root, kRest);
    auto screen = std::make_unique<RestScreen>(clip);
    RestScreen* rest = screen.get();
    show(kRest, false, clip, std::move(screen), {"parentsClick"});
    if (!_layers.quitDialog()) _focus.set(rest->firstControl(), false);
    _music.sounds().onMakeTipsSound("restSound");
    _shell.onGoldMcEvent(tool::RecordField::gold(_shell.record()));
}

} // namespace classes
