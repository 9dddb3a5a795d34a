#pragma once
// The remote's focus: the one control that carries the green marker, moved
// by placements and by the rows a key runs. With SPEAK_ON_FOCUS the numeral
// an arrow lands on is said in the screen's own number words unless the
// screen is speaking; any key, and the screen starting to speak, cut it short.
#include "classes/FocusMap.hpp"
#include "classes/Screen.hpp"
#include "classes/tool/MoreSoundMain.hpp"

namespace classes {

class RemoteFocus : public rt::Owner {
public:
    // ticks: what sends the per-frame tick while a number is said.
    explicit RemoteFocus(rt::EventDispatcher& ticks) : _ticks(ticks) {}

    rt::DisplayObject* get() const { return _miBtnMc.get(); }
    const rt::StageRef<>& ref() const { return _miBtnMc; }
    // The marker onto control; clearOld takes it off the old focus first.
    void set(rt::DisplayObject* control, bool clearOld = true);
    void clear();
    // One key on the rows (the shared dispatch); speaker, when given, says
    // the numeral an arrow landed on.
    void press(const FocusMap& rows, int code, Screen* speaker);
    void cutWords();

private:
    rt::StageRef<> _miBtnMc; // reads as none once its control has left the stage
    rt::EventDispatcher& _ticks;
    Screen* _speaker = nullptr;
    tool::MoreSoundMain toFocusSound;
    void onWordsTick(rt::Event* e);
};

} // namespace classes
