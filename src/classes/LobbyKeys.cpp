// The home menu's remote keys: the range buttons, the sound switch, the
// about panel (its back and parents buttons) and the two pickers' first
// buttons, next and back.
#include "classes/LobbyMain.hpp"
#include "runtime/Event.hpp"

namespace classes {

FocusMap LobbyMain::keyRows() {
    using namespace rt::key;
    using Control = FocusRow::Control;
    auto self = [this]() -> rt::DisplayObject* { return this; };
    auto at = [&](const std::string& path) { return controlAt(self, path); };
    auto inColour = [this](const std::string& n) -> Control {
        return [this, n]() -> rt::DisplayObject* { return _colorMc ? childPath(_colorMc.get(), n) : nullptr; };
    };
    auto inShape = [this](const std::string& n) -> Control {
        return [this, n]() -> rt::DisplayObject* { return _shapeMc ? childPath(_shapeMc.get(), n) : nullptr; };
    };
    auto home = [this] { return !_colorMc && !_shapeMc; };
    auto colourLive = [this] { return _colorMc && _colorBool; };
    auto shapeLive = [this] { return _shapeMc && _shapeBool; };
    auto tapped = [this](void (LobbyMain::*h)(rt::Event*)) {
        return [this, h](rt::DisplayObject& focus) {
            _keyClickMc = focus.shared_from_this();
            (this->*h)(nullptr);
        };
    };
    auto call = [this](void (LobbyMain::*h)(rt::Event*)) {
        return [this, h](rt::DisplayObject&) { (this->*h)(nullptr); };
    };

    FocusMap rows;
    auto add = [&](FocusRow r) { rows.push_back(std::move(r)); };

    // The range buttons. Enter opens the colour picker only in the home
    // state: with a picker opened by touch the focus may still be here, and
    // a second picker must never open over the first.
    for (int n = 1; n <= 4; ++n) {
        auto b = at("start_btn" + std::to_string(n));
        if (n >= 2) add(moveRow(b, LEFT, at("start_btn" + std::to_string(n - 1))));
        if (n <= 3) add(moveRow(b, RIGHT, at("start_btn" + std::to_string(n + 1))));
        add(moveRow(b, UP, at("sound_mc")));
        add(moveRow(b, DOWN, at("about_btn")));
        add(actRow(b, ENTER, tapped(&LobbyMain::onBallGameNumClickEvent)).onlyWhen(home).then(inColour("btn1")));
    }
    // The home state: sound switch, about button, about panel's back.
    add(moveRow(at("sound_mc"), DOWN, at("start_btn1")).onlyWhen(home));
    add(actRow(at("sound_mc"), ENTER, tapped(&LobbyMain::onSoundClickEvent)).onlyWhen(home));
    add(moveRow(at("about_btn"), UP, at("start_btn1")).onlyWhen(home));
    add(actRow(at("about_btn"), ENTER, call(&LobbyMain::onAboutClickEvent)).onlyWhen(home).then(at("aboutOus_mc/back_btn")));
    add(actRow(at("aboutOus_mc/back_btn"), ENTER, call(&LobbyMain::onAboutBackClickEvent)).onlyWhen(home).then(at("about_btn")));
    // The way to the parents' view, at the panel's foot; the shell moves the
    // focus into the gate.
    add(moveRow(at("aboutOus_mc/back_btn"), DOWN, at("aboutOus_mc/parents_btn")).onlyWhen(home));
    add(moveRow(at("aboutOus_mc/back_btn"), RIGHT, at("aboutOus_mc/parents_btn")).onlyWhen(home));
    add(moveRow(at("aboutOus_mc/parents_btn"), UP, at("aboutOus_mc/back_btn")).onlyWhen(home));
    add(moveRow(at("aboutOus_mc/parents_btn"), LEFT, at("aboutOus_mc/back_btn")).onlyWhen(home));
    add(actRow(at("aboutOus_mc/parents_btn"), ENTER, call(&LobbyMain::onParentsClickEvent)).onlyWhen(home));

    // Both pickers share one layout; only btn1 and btn2 take part.
    struct Picker {
        std::function<Control(const std::string&)> in;
        std::function<bool()> live;
        void (LobbyMain::*choose)(rt::Event*);
    };
    for (const Picker& p : {Picker{inColour, colourLive, &LobbyMain::onBallColorClickEvent},
                            Picker{inShape, shapeLive, &LobbyMain::onBallShapeClickEvent}}) {
        bool colour = p.choose == &LobbyMain::onBallColorClickEvent;
        Control b1 = p.in("btn1"), b2 = p.in("btn2"), ok = p.in("click_btn"), back = p.in("getBack_btn");
        for (const Control& b : {b1, b2}) {
            add(moveRow(b, UP, back).onlyWhen(p.live));
            add(moveRow(b, DOWN, ok).onlyWhen(p.live));
            add(actRow(b, ENTER, tapped(p.choose)).onlyWhen(p.live));
        }
        add(moveRow(b1, RIGHT, b2).onlyWhen(p.live));
        add(moveRow(b2, LEFT, b1).onlyWhen(p.live));
        add(moveRow(ok, UP, b1).onlyWhen(p.live));
        if (colour) // on to the shape picker; with no colour chosen the focus stays
            add(actRow(ok, ENTER, call(&LobbyMain::onNextShapeClickEvent)).onlyWhen(p.live).then(inShape("btn1")));
        else // the ball game's own placement takes over once it is built
            add(actRow(ok, ENTER, call(&LobbyMain::onNextGameClickEvent)).onlyWhen(p.live));
        add(moveRow(back, RIGHT, at("sound_mc")).onlyWhen(p.live));
        add(moveRow(back, DOWN, b1).onlyWhen(p.live));
        // The shell's handling of "backLobby" puts the focus on start_btn1.
        add(actRow(back, ENTER, call(&LobbyMain::onGetBackLobbyEvent)).onlyWhen(p.live).ending());
        add(moveRow(at("sound_mc"), LEFT, back).onlyWhen(p.live));
        add(moveRow(at("sound_mc"), DOWN, b1).onlyWhen(p.live));
        add(actRow(at("sound_mc"), ENTER, tapped(&LobbyMain::onSoundClickEvent)).onlyWhen(p.live));
    }
    return rows;
}

rt::DisplayObject* LobbyMain::focusAfterQuitRefused() {
    auto about = childByName("aboutOus_mc");
    if (about && about->y == 0) return childPath(about.get(), "back_btn");
    if (_colorMc) return childPath(_colorMc.get(), "btn1");
    if (_shapeMc) return childPath(_shapeMc.get(), "btn1");
    return childByName("start_btn1").get();
}

} // namespace classes
