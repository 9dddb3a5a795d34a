/*
 * Puts the "minu" clip on a root container and turns its clicks, or a remote's keys, into the
 * callbacks given as Actions. Opening loads the clip, but its buttons are attached only when
 * playback reaches "getBtn". The about panel swaps listeners with the menu: while it is out its
 * two closing controls answer and the menu's own buttons are detached. The clip pointer and two
 * flags hold this state, and the focus and key rows are worked out from them.
 */
#include "classes/MenuOverlay.hpp"

#include "classes/KeyRows.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Tween.hpp"

namespace classes {

using Target = tool::PlayToFrame::Target;

MenuOverlay::MenuOverlay(rt::Container& root, rt::Runtime& rt, tool::SoundsHandler& sound, Actions actions)
    : _root(root), _rt(rt), _sound(sound), _actions(std::move(actions)) {}

std::shared_ptr<rt::MovieClip> MenuOverlay::open() {
    if (_minuMc) return nullptr; // open already
    _minuMc = tool::AddClipMain::sceneLoadHandler(_root, "minu");
    toFrame.onFrame(*_minuMc, Target::toLabel("getBtn"), [this] {
        // close() may have taken the clip down before the label was reached.
        if (!_minuMc) return;
        _minuMc->gotoAndStop("getBtn");
        onAddMinuBtnEvent(true);
        if (_actions.ready) _actions.ready();
    });
    return _minuMc;
}

void MenuOverlay::close() {
    if (!_minuMc) return;
    // Must come before the clip is handed over below, since _minuMc is what reaches the listeners.
    _minuMc->offAllInTree(this); // the about panel's buttons too, if it is out
    _listening = false;
    toFrame.onStopMcEnter(*_minuMc);
    _aboutOut = false;
    _root.removeChild(_minuMc.get());
    _rt.releaseAtTickEnd(std::move(_minuMc));
    // open() and the handlers take a null pointer to mean closed, so it is cleared whatever the
    // call above left in it.
    _minuMc.reset();
}

void MenuOverlay::onAddMinuBtnEvent(bool attach) {
    // The about panel's slide back ends in this call, and the menu may have been closed meanwhile.
    if (!_minuMc) return;
    _listening = attach;
    struct Row {
        const char* child;
        void (MenuOverlay::*fn)(rt::Event*);
    };
    static const Row rows[] = {{"visi_mc", &MenuOverlay::onMinuBackClickEvent},
                               {"back_btn", &MenuOverlay::onMinuBackClickEvent},
                               {"share_btn", &MenuOverlay::onMinuShareClickEvent},
                               {"about_btn", &MenuOverlay::onMinuAboutClickEvent},
                               {"lobby_btn", &MenuOverlay::onMinuLobbyClickEvent},
                               {"quit_btn", &MenuOverlay::onQuitClickEvent}};
    for (const auto& r : rows) {
        auto c = _minuMc->childByName(r.child);
        // A clip that lacks one of these buttons still works with the rest.
        if (!c) continue;
        attach ? c->on(rt::ev::CLICK, this, r.fn) : c->off(rt::ev::CLICK, this, r.fn);
    }
}

void MenuOverlay::onMinuBackClickEvent(rt::Event*) {
    _sound.onMakeTipsSound("clickSound");
    if (_actions.back) _actions.back();
}

void MenuOverlay::onMinuShareClickEvent(rt::Event*) {
    _sound.onMakeTipsSound("clickSound");
    if (_actions.share) _actions.share();
}

void MenuOverlay::onMinuAboutClickEvent(rt::Event*) {
    _sound.onMakeTipsSound("clickSound");
    auto about = _minuMc ? _minuMc->childAs<rt::Container>("aboutOus_mc") : nullptr;
    if (!about) return;
    about->childByName("back_btn")->on(rt::ev::CLICK, this, &MenuOverlay::onDeleAboutOusEvent);
    about->childByName("visi_mc")->on(rt::ev::CLICK, this, &MenuOverlay::onDeleAboutOusEvent);
    _aboutOut = true;
    _rt.tweens().to(about, rt::TweenProp::Y, 0, 1.0, rt::Ease::ElasticOut);
    // Detached while the panel is out, so a click cannot reach the menu's buttons behind it.
    onAddMinuBtnEvent(false);
}

void MenuOverlay::onDeleAboutOusEvent(rt::Event*) {
    _sound.onMakeTipsSound("clickSound");
    auto about = _minuMc ? _minuMc->childAs<rt::Container>("aboutOus_mc") : nullptr;
    if (!about) return;
    about->childByName("back_btn")->off(rt::ev::CLICK, this, &MenuOverlay::onDeleAboutOusEvent);
    about->childByName("visi_mc")->off(rt::ev::CLICK, this, &MenuOverlay::onDeleAboutOusEvent);
    _aboutOut = false;
    // The menu's buttons return only when the slide ends. For that 1.0 second both flags are
    // false, so firstControl() gives null and neither group of key rows holds.
    _rt.tweens().to(about, rt::TweenProp::Y, -650, 1.0, rt::Ease::QuadOut, this, [this] { onAddMinuBtnEvent(true); });
}

void MenuOverlay::onMinuLobbyClickEvent(rt::Event*) {
    if (_actions.home) _actions.home();
}

void MenuOverlay::onQuitClickEvent(rt::Event*) {
    if (_actions.quit) _actions.quit();
}

rt::DisplayObject* MenuOverlay::firstControl() const {
    if (!_minuMc) return nullptr;
    // Tested before _listening, which is false while the panel is out and would give null.
    if (_aboutOut) return childPath(_minuMc.get(), "aboutOus_mc/back_btn");
    return _listening ? _minuMc->childByName("back_btn").get() : nullptr;
}

FocusMap MenuOverlay::keyRows() {
    using namespace rt::key;
    using Rows = KeyRows<MenuOverlay>;
    // Reads _minuMc when called, so rows built before open() can still find the clip.
    auto clip = [this]() -> rt::DisplayObject* { return _minuMc.get(); };
    auto self = [this] { return this; };
    Rows r{clip, self, [](MenuOverlay& m) { return m._listening && !m._aboutOut; }, "while its buttons answer", {}};
    // Down from play lands on about, never on a way out of the game.
    r.move("back_btn", DOWN, "about_btn");
    const char* row[] = {"lobby_btn", "about_btn", "share_btn", "quit_btn"};
    // The row does not wrap: lobby_btn (i = 0) gets RIGHT to about_btn but no LEFT, and quit_btn
    // (i = 3) gets LEFT to share_btn but no RIGHT.
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) r.move(row[i], LEFT, row[i - 1]);
        if (i < 3) r.move(row[i], RIGHT, row[i + 1]);
        r.move(row[i], UP, "back_btn");
    }
    // Back to the game and home: the shell places the focus.
    r.call("back_btn", ENTER, &MenuOverlay::onMinuBackClickEvent, "onMinuBackClickEvent", nullptr, "", true);
    r.call("lobby_btn", ENTER, &MenuOverlay::onMinuLobbyClickEvent, "onMinuLobbyClickEvent", nullptr, "", true);
    r.call("about_btn", ENTER, &MenuOverlay::onMinuAboutClickEvent, "onMinuAboutClickEvent");
    r.then("aboutOus_mc/back_btn");
    r.call("share_btn", ENTER, &MenuOverlay::onMinuShareClickEvent, "onMinuShareClickEvent");
    r.call("quit_btn", ENTER, &MenuOverlay::onQuitClickEvent, "onQuitClickEvent");
    // A separate group because its condition differs; the first group requires _aboutOut to be
    // false, so the two never hold together.
    Rows about{clip, self, [](MenuOverlay& m) { return m._aboutOut; }, "while the about panel is out", {}};
    about.call("aboutOus_mc/back_btn", ENTER, &MenuOverlay::onDeleAboutOusEvent, "onDeleAboutOusEvent");
    about.then("about_btn");
    r.rows.insert(r.rows.end(), about.rows.begin(), about.rows.end());
    return r.rows;
}

} // namespace classes
