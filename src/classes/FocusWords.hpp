#pragma once
// SPEAK_ON_FOCUS: the numeral an arrow moved the focus onto, said in the
// screen's own number words unless the screen is speaking; any key cuts it
// short, and so does the screen starting to speak.
#include "classes/Screen.hpp"
#include "classes/tool/MoreSoundMain.hpp"
#include "runtime/DisplayObject.hpp"

namespace classes {

class FocusWords : public rt::Owner {
public:
    // ticks: what sends the per-frame tick while a number is said.
    explicit FocusWords(rt::EventDispatcher& ticks) : _ticks(ticks) {}
    void onSpeak(Screen& screen, int code, const rt::DisplayObject* before, rt::DisplayObject* now);
    void onCut();

private:
    rt::EventDispatcher& _ticks;
    Screen* _screen = nullptr;
    tool::MoreSoundMain toFocusSound;
    void onTick(rt::Event* e);
};

} // namespace classes
