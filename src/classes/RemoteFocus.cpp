#include "classes/RemoteFocus.hpp"

#include "classes/tool/FiltersMain.hpp"

namespace classes {

void RemoteFocus::clear() {
    if (_miBtnMc) _miBtnMc->setFilters({});
}

void RemoteFocus::set(rt::DisplayObject* control, bool clearOld) {
    if (clearOld) clear();
    if (!control) return;
    _miBtnMc = control->shared_from_this();
    tool::FiltersMain::toFocusGlow(*_miBtnMc);
}

void RemoteFocus::press(const FocusMap& rows, int code, Screen* speaker) {
    using namespace rt::key;
    cutWords();
    const auto before = _miBtnMc.lock();
    pressKey(rows, _miBtnMc, code, {[](rt::DisplayObject& c) { tool::FiltersMain::toFocusGlow(c); },
                                    [](rt::DisplayObject& c) { c.setFilters({}); }});
    if (!speaker || (code != LEFT && code != RIGHT && code != UP && code != DOWN)) return;
    rt::DisplayObject* now = _miBtnMc.get();
    if (!now || now == before.get() || speaker->speaking()) return;
    auto words = speaker->focusWords(*now);
    if (words.empty()) return;
    _speaker = speaker;
    toFocusSound.onMakeTipsSound(words, [this] { _ticks.off(rt::ev::ENTER_FRAME, this, &RemoteFocus::onWordsTick); });
    _ticks.on(rt::ev::ENTER_FRAME, this, &RemoteFocus::onWordsTick);
}

void RemoteFocus::cutWords() {
    _ticks.off(rt::ev::ENTER_FRAME, this, &RemoteFocus::onWordsTick);
    toFocusSound.onCutTipsSound();
    _speaker = nullptr;
}

void RemoteFocus::onWordsTick(rt::Event*) {
    if (!toFocusSound._tgSoundIn || !_speaker || _speaker->speaking()) cutWords();
}

} // namespace classes
