/*
 * Says the number under a newly focused control and checks on each frame whether to stop. onSpeak
 * starts sound and tick together, and onCut ends both.
 */
#include "classes/FocusWords.hpp"

namespace classes {

void FocusWords::onSpeak(Screen& screen, int code, const rt::DisplayObject* before, rt::DisplayObject* now) {
    using namespace rt::key;
    if (code != LEFT && code != RIGHT && code != UP && code != DOWN) return;
    if (!now || now == before || screen.speaking()) return;
    auto words = screen.focusWords(*now);
    if (words.empty()) return;
    // Kept as a bare pointer for onTick, so onCut must come before the screen is destroyed.
    _screen = &screen;
    toFocusSound.onMakeTipsSound(words, [this] { _ticks.off(rt::ev::ENTER_FRAME, this, &FocusWords::onTick); });
    _ticks.on(rt::ev::ENTER_FRAME, this, &FocusWords::onTick);
}

void FocusWords::onCut() {
    _ticks.off(rt::ev::ENTER_FRAME, this, &FocusWords::onTick);
    toFocusSound.onCutTipsSound();
    _screen = nullptr;
}

void FocusWords::onTick(rt::Event*) {
    if (!toFocusSound._tgSoundIn || !_screen || _screen->speaking()) onCut();
}

} // namespace classes
