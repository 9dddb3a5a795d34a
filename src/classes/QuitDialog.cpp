// The two layers over any screen: the in-game menu overlay and the quit
// dialog, with the shell's pause and resume and the dialog's remote keys.
#include "classes/Main.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/NavigateToUrlWeb.hpp"
#include "classes/StaticMassageMain.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/tool/AddMcMain.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Tween.hpp"

namespace classes {

using tool::AddClipMain;
using Target = tool::PlayToFrame::Target;


} // namespace classes

namespace classes {

void Main::keyHandler(rt::Event* e) {
    if (e->keyCode == rt::key::BACK || e->keyCode == rt::key::MENU) {
        onCutFocusWords();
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
    release(_closeMc);
    if (!_logoMc && _soundBool) toSound.onContinueBgSound();
    onStartGame();
}

void Main::onStopGame() {
    if (_logoMc) toFrame.onStopMcEnter(*_logoMc);
    else toSound.onStopBgSound();
    if (_lobbyMc) _lobbyMc->stopGame();
    if (toGame) toGame->onQuitDialogOpened();
}

void Main::onStartGame() {
    if (_logoMc) toFrame.onFrame(*_logoMc, Target::toFrame(_logoMc->totalFrames()), [this] { onPlayGame(); });
    else if (_soundBool) toSound.onContinueBgSound();
    if (_lobbyMc) _lobbyMc->startGame();
    if (toGame) toGame->onQuitDialogClosed();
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
        release(_minuMc);
    }
    if (toGame) toGame->onOverlayClosed();
}

void Main::onMinuShareClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    if (DeploySettings::get().parentalGate)
        onOpenGate([] { NavigateToUrlWeb::onEvaluateThisApp(StaticMassageMain::SHARE_ID); });
    else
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
        release(_minuMc);
    }
    if (!_gameMc) return;
    // A game that goes home itself sends "backLobby", handled at once; if
    // its screen is still shown after that, the shell takes it down.
    bool wentHome = toGame && toGame->onOverlayHome();
    if (!wentHome || _gameMc) onBackLobby();
}

void Main::onQuitClickEvent(rt::Event*) { runtime().exit(); }

} // namespace classes


namespace classes {

// The quit dialog's rows; they apply over the logo and over every screen
// that takes keys.
FocusMap Main::quitDialogKeys() {
    using namespace rt::key;
    auto yes = [this]() -> rt::DisplayObject* { return _closeMc ? _closeMc->childByName("yes_btn").get() : nullptr; };
    auto no = [this]() -> rt::DisplayObject* { return _closeMc ? _closeMc->childByName("no_btn").get() : nullptr; };
    return {
        moveRow(yes, RIGHT, no),
        actRow(yes, ENTER, [this](rt::DisplayObject&) { onCloseMcYesClickEvent(); }).ending(),
        moveRow(no, LEFT, yes),
        // Over the logo the logo plays on; over a screen the focus goes back to it.
        actRow(no, ENTER,
               [this](rt::DisplayObject&) {
                   onCloseMcNoClickEvent();
                   if (!_logoMc) setFocus(focusAfterQuitRefused(), false);
               })
            .ending(),
    };
}

} // namespace classes
