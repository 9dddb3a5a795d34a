#include "classes/MenuOverlay.hpp"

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
        if (!_minuMc) return;
        _minuMc->gotoAndStop("getBtn");
        onAddMinuBtnEvent(true);
    });
    return _minuMc;
}

void MenuOverlay::close() {
    if (!_minuMc) return;
    onAddMinuBtnEvent(false);
    toFrame.onStopMcEnter(*_minuMc);
    _root.removeChild(_minuMc.get());
    _rt.releaseAtTickEnd(std::move(_minuMc));
    _minuMc.reset();
}

void MenuOverlay::onAddMinuBtnEvent(bool attach) {
    if (!_minuMc) return;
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
    _rt.tweens().to(about, rt::TweenProp::Y, 0, 1.0, rt::Ease::ElasticOut);
    onAddMinuBtnEvent(false);
}

void MenuOverlay::onDeleAboutOusEvent(rt::Event*) {
    _sound.onMakeTipsSound("clickSound");
    auto about = _minuMc ? _minuMc->childAs<rt::Container>("aboutOus_mc") : nullptr;
    if (!about) return;
    about->childByName("back_btn")->off(rt::ev::CLICK, this, &MenuOverlay::onDeleAboutOusEvent);
    about->childByName("visi_mc")->off(rt::ev::CLICK, this, &MenuOverlay::onDeleAboutOusEvent);
    _rt.tweens().to(about, rt::TweenProp::Y, -650, 1.0, rt::Ease::QuadOut, this, [this] { onAddMinuBtnEvent(true); });
}

void MenuOverlay::onMinuLobbyClickEvent(rt::Event*) {
    if (_actions.home) _actions.home();
}

void MenuOverlay::onQuitClickEvent(rt::Event*) {
    if (_actions.quit) _actions.quit();
}

} // namespace classes
