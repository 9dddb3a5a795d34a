// The home menu's remote keys: the range buttons, the sound switch, the
// about panel (its back and parents buttons) and the two pickers' first
// buttons, next and back.
#include "classes/LobbyMain.hpp"
#include "classes/KeyRows.hpp"
#include "classes/Main.hpp"
#include "runtime/Event.hpp"

namespace classes {

FocusMap LobbyMain::keyRows() {
    using namespace rt::key;
    using Rows = KeyRows<LobbyMain>;
    auto self = [this] { return this; };
    auto menu = [this]() -> rt::DisplayObject* { return this; };
    auto home = [](LobbyMain& l) { return !l._colorMc && !l._shapeMc; };
    const std::string atHome = "at home";
    // With REMOTE_EVERYWHERE the games' buttons, the links and the quit
    // panel join the rows too, in the rows a child sees them.
    auto everywhere = [](LobbyMain& l) {
        auto* shell = dynamic_cast<Main*>(l.parent());
        return shell && shell->settings().remoteEverywhere;
    };
    auto panelShut = [](LobbyMain& l) {
        auto q = l.childByName("quit_mc");
        return !q || !q->visible;
    };
    Rows all{menu, self, [=](LobbyMain& l) { return everywhere(l) && home(l) && panelShut(l); }, "everywhere, at home", {}};
    all.move("start_btn1", DOWN, "test_btn");
    all.move("start_btn4", DOWN, "game_btn");
    all.move("test_btn", RIGHT, "about_btn");
    all.move("test_btn", UP, "start_btn1");
    all.tap("test_btn", &LobbyMain::onTestClickEvent, "onTestClickEvent");
    all.move("about_btn", LEFT, "test_btn");
    all.move("about_btn", RIGHT, "game_btn");
    all.move("game_btn", LEFT, "about_btn");
    all.move("game_btn", UP, "start_btn4");
    all.tap("game_btn", &LobbyMain::onGameClickEvent, "onGameClickEvent");
    all.move("sound_mc", RIGHT, "quit_btn");
    all.move("quit_btn", LEFT, "sound_mc");
    all.move("quit_btn", RIGHT, "moreGame_btn");
    all.move("quit_btn", DOWN, "start_btn1");
    // The panel opens with the focus on No; in kiosk mode the gate places it.
    all.call("quit_btn", ENTER, &LobbyMain::onQuitClickEvent, "onQuitClickEvent");
    all.thenTo([this]() -> rt::DisplayObject* {
        auto q = childAs<rt::Container>("quit_mc");
        return q && q->visible ? q->childByName("no_btn").get() : nullptr;
    }, "quit_mc/no_btn");
    all.move("moreGame_btn", LEFT, "quit_btn");
    all.move("moreGame_btn", DOWN, "start_btn4");
    all.call("moreGame_btn", ENTER, &LobbyMain::onMoreGameClickEvent, "onMoreGameClickEvent");
    Rows panel{menu, self, [=](LobbyMain& l) { return everywhere(l) && !panelShut(l); }, "everywhere, quit panel shown", {}};
    panel.move("quit_mc/yes_btn", RIGHT, "quit_mc/no_btn");
    panel.move("quit_mc/no_btn", LEFT, "quit_mc/yes_btn");
    panel.call("quit_mc/yes_btn", ENTER, &LobbyMain::onQuitYesClickEvent, "onQuitYesClickEvent", nullptr, "", true);
    panel.call("quit_mc/no_btn", ENTER, &LobbyMain::onQuitNoClickEvent, "onQuitNoClickEvent");
    panel.then("quit_btn");
    // The playing child's animal in the top row, from the second child on:
    // Enter goes back to the children's pictures as a tap does. Tried first.
    auto childShown = [=](LobbyMain& l) {
        auto c = l.childByName("child_btn");
        return home(l) && panelShut(l) && c && c->visible;
    };
    Rows kid{menu, self, childShown, "with the child's animal shown, at home", {}};
    kid.move("sound_mc", RIGHT, "child_btn", [=](LobbyMain& l) { return !everywhere(l); });
    kid.move("quit_btn", RIGHT, "child_btn", everywhere, "everywhere");
    kid.move("moreGame_btn", LEFT, "child_btn", everywhere, "everywhere");
    kid.moveTo("child_btn", LEFT, [this]() -> rt::DisplayObject* {
        auto* shell = dynamic_cast<Main*>(parent());
        return childByName(shell && shell->settings().remoteEverywhere ? "quit_btn" : "sound_mc").get();
    }, "quit_btn everywhere, else sound_mc");
    kid.move("child_btn", RIGHT, "moreGame_btn", everywhere, "everywhere");
    kid.move("child_btn", DOWN, "start_btn4");
    kid.act("child_btn", ENTER, "back to the children's pictures",
            [](LobbyMain&, rt::DisplayObject& b) { b.dispatch(rt::ev::CLICK); }, nullptr, "", true);
    Rows h{menu, self, nullptr, "", {}};
    // Tried first: they take Down from the outer range buttons.
    h.rows = std::move(kid.rows);
    h.rows.insert(h.rows.end(), all.rows.begin(), all.rows.end());
    h.rows.insert(h.rows.end(), panel.rows.begin(), panel.rows.end());

    // The range buttons. Enter opens the colour picker only in the home
    // state: with a picker opened by touch the focus may still be here, and
    // a second picker must never open over the first.
    for (int n = 1; n <= 4; ++n) {
        const std::string b = "start_btn" + std::to_string(n);
        if (n >= 2) h.move(b, LEFT, "start_btn" + std::to_string(n - 1));
        if (n <= 3) h.move(b, RIGHT, "start_btn" + std::to_string(n + 1));
        h.move(b, UP, "sound_mc");
        h.move(b, DOWN, "about_btn");
        h.tap(b, &LobbyMain::onBallGameNumClickEvent, "onBallGameNumClickEvent", home, atHome);
        h.thenTo([this] { return _colorMc ? childPath(_colorMc.get(), "btn1") : nullptr; }, "colour btn1");
    }
    // The home state: sound switch, about button, about panel's back.
    h.move("sound_mc", DOWN, "start_btn1", home, atHome);
    h.tap("sound_mc", &LobbyMain::onSoundClickEvent, "onSoundClickEvent", home, atHome);
    h.move("about_btn", UP, "start_btn1", home, atHome);
    h.call("about_btn", ENTER, &LobbyMain::onAboutClickEvent, "onAboutClickEvent", home, atHome);
    h.then("aboutOus_mc/back_btn");
    h.call("aboutOus_mc/back_btn", ENTER, &LobbyMain::onAboutBackClickEvent, "onAboutBackClickEvent", home, atHome);
    h.then("about_btn");
    // The way to the parents' view, at the panel's foot; the shell moves the
    // focus into the gate.
    h.move("aboutOus_mc/back_btn", DOWN, "aboutOus_mc/parents_btn", home, atHome);
    h.move("aboutOus_mc/back_btn", RIGHT, "aboutOus_mc/parents_btn", home, atHome);
    h.move("aboutOus_mc/parents_btn", UP, "aboutOus_mc/back_btn", home, atHome);
    h.move("aboutOus_mc/parents_btn", LEFT, "aboutOus_mc/back_btn", home, atHome);
    h.call("aboutOus_mc/parents_btn", ENTER, &LobbyMain::onParentsClickEvent, "onParentsClickEvent", home, atHome);
    FocusMap rows = std::move(h.rows);

    // Both pickers share one layout; only btn1 and btn2 take part. Their
    // rows hold once the picker's introduction has ended.
    struct Picker {
        std::shared_ptr<rt::MovieClip> LobbyMain::*mc;
        bool LobbyMain::*ready;
        void (LobbyMain::*choose)(rt::Event*);
        const char* name;
    };
    for (const Picker& p : {Picker{&LobbyMain::_colorMc, &LobbyMain::_colorBool, &LobbyMain::onBallColorClickEvent, "colour"},
                            Picker{&LobbyMain::_shapeMc, &LobbyMain::_shapeBool, &LobbyMain::onBallShapeClickEvent, "shape"}}) {
        const bool colour = p.choose == &LobbyMain::onBallColorClickEvent;
        auto live = [p](LobbyMain& l) { return (l.*p.mc) && (l.*p.ready); };
        const std::string when = std::string("while the ") + p.name + " picker listens";
        Rows in{[this, p]() -> rt::DisplayObject* { return (this->*p.mc).get(); }, self, live, when, {}};
        Rows menuRows{menu, self, live, when, {}};
        auto inName = [p](const std::string& n) { return std::string(p.name) + " " + n; };
        // With the remote everywhere the six buttons are the grid a child
        // sees, three over three; tried first, they take Down from the top row.
        for (int n = 1; n <= 3; ++n) {
            in.move("btn" + std::to_string(n), DOWN, "btn" + std::to_string(n + 3), everywhere, "everywhere");
            in.move("btn" + std::to_string(n + 3), UP, "btn" + std::to_string(n), everywhere, "everywhere");
        }
        in.move("btn6", RIGHT, "click_btn", everywhere, "everywhere");
        in.move("click_btn", LEFT, "btn6", everywhere, "everywhere");
        for (const char* b : {"btn1", "btn2"}) {
            in.move(b, UP, "getBack_btn");
            in.move(b, DOWN, "click_btn");
            in.tap(b, p.choose, colour ? "onBallColorClickEvent" : "onBallShapeClickEvent");
        }
        in.move("btn1", RIGHT, "btn2");
        in.move("btn2", LEFT, "btn1");
        // The other four, in reading order along the grid, with the remote everywhere.
        for (int n = 2; n <= 6; ++n) {
            const std::string b = "btn" + std::to_string(n), prev = "btn" + std::to_string(n - 1);
            if (n >= 3) {
                in.move(prev, RIGHT, b, everywhere, "everywhere");
                in.move(b, LEFT, prev, everywhere, "everywhere");
                if (n == 3) in.move(b, UP, "getBack_btn", everywhere, "everywhere");
                else in.move(b, DOWN, "click_btn", everywhere, "everywhere");
                in.tap(b, p.choose, colour ? "onBallColorClickEvent" : "onBallShapeClickEvent", everywhere, "everywhere");
            }
        }
        in.move("click_btn", UP, "btn1");
        if (colour) { // on to the shape picker; with no colour chosen the focus stays
            in.call("click_btn", ENTER, &LobbyMain::onNextShapeClickEvent, "onNextShapeClickEvent");
            in.thenTo([this] { return _shapeMc ? childPath(_shapeMc.get(), "btn1") : nullptr; }, "shape btn1");
        } else { // the ball game's own placement takes over once it is built
            in.call("click_btn", ENTER, &LobbyMain::onNextGameClickEvent, "onNextGameClickEvent");
        }
        in.moveTo("getBack_btn", RIGHT, menuRows.at("sound_mc"), "sound_mc");
        in.move("getBack_btn", DOWN, "btn1");
        // The shell's handling of "backLobby" puts the focus on start_btn1.
        in.call("getBack_btn", ENTER, &LobbyMain::onGetBackLobbyEvent, "onGetBackLobbyEvent", nullptr, "", true);
        menuRows.moveTo("sound_mc", LEFT, in.at("getBack_btn"), inName("getBack_btn"));
        menuRows.moveTo("sound_mc", DOWN, in.at("btn1"), inName("btn1"));
        menuRows.tap("sound_mc", &LobbyMain::onSoundClickEvent, "onSoundClickEvent");
        // The picker's rows first, then the home menu's under it, as before.
        for (auto* part : {&in.rows, &menuRows.rows}) rows.insert(rows.end(), part->begin(), part->end());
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
