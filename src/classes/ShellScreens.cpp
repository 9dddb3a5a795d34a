#include "classes/ShellScreens.hpp"

namespace classes {

using Target = tool::PlayToFrame::Target;

LogoScreen::LogoScreen(std::shared_ptr<rt::MovieClip> logo, std::function<void()> ended)
    : _logoMc(std::move(logo)), _ended(std::move(ended)) {
    watch();
}

void LogoScreen::watch() {
    toFrame.onFrame(*_logoMc, Target::toFrame(_logoMc->totalFrames()), [this] {
        if (_ended) _ended();
    });
}

void LogoScreen::onPause() { toFrame.onStopMcEnter(*_logoMc); }
void LogoScreen::onResume() { watch(); }
void LogoScreen::onBackground() { toFrame.onStopMcEnter(*_logoMc); }

void LogoScreen::onForeground() {
    watch();
    _logoMc->gotoAndStop(_logoMc->totalFrames());
}

void LogoScreen::onLeave() {
    endHolds();
    _logoMc->gotoAndStop(_logoMc->totalFrames());
    toFrame.onStopMcEnter(*_logoMc);
}

rt::DisplayObject* HomeScreen::backHome(LobbyMain& lobby, bool dropPickers) {
    if (dropPickers) {
        auto kids = lobby.children();
        for (auto& c : kids)
            if (c->assetName == "shapeMc" || c->assetName == "colorMc") lobby.removeChild(c.get());
    }
    lobby.onBackLobby();
    return lobby.childByName("start_btn1").get();
}

} // namespace classes

namespace classes {

RestScreen::RestScreen(std::shared_ptr<rt::MovieClip> clip) : _restMc(std::move(clip)) {
    if (auto b = _restMc->childByName("grownup_btn")) {
        b->buttonMode = true;
        b->on(rt::ev::CLICK, this, &RestScreen::onGrownUpClickEvent);
    }
}

void RestScreen::onGrownUpClickEvent(rt::Event*) { _restMc->dispatch("parentsClick"); }

rt::DisplayObject* RestScreen::firstControl() { return _restMc->childByName("grownup_btn").get(); }

FocusMap RestScreen::keyRows() {
    KeyRows<RestScreen> r{[this]() -> rt::DisplayObject* { return _restMc.get(); }, [this] { return this; }, nullptr, "", {}};
    r.tap("grownup_btn", &RestScreen::onGrownUpClickEvent, "onGrownUpClickEvent");
    return r.rows;
}

void RestScreen::onLeave() { _restMc->offAllInTree(this); }

} // namespace classes
