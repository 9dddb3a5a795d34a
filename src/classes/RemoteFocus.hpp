#pragma once
// The remote's focus: the one control that carries the green marker, moved
// by placements and by the rows a key runs. With SPEAK_ON_FOCUS the numeral
// an arrow lands on is said in the screen's own number words unless the
// screen is speaking; any key, and the screen starting to speak, cut it short.
// With FOCUS_MARKER after-key the marker waits for an arrow or Enter and a
// touch hides it again; the focus moves the same either way.
#include "classes/DeploySettings.hpp"
#include "classes/FocusMap.hpp"
#include "classes/Screen.hpp"
#include "classes/tool/MoreSoundMain.hpp"

namespace classes {

class RemoteFocus : public rt::Owner {
public:
    // ticks: what sends the per-frame tick while a number is said; keys:
    // what sends the key presses (the app); touches: where every press on
    // the screen ends up (the stage); settings are read as each comes.
    RemoteFocus(rt::EventDispatcher& ticks, rt::EventDispatcher& keys, rt::EventDispatcher& touches,
                const DeploySettings& settings);

    rt::DisplayObject* get() const { return _miBtnMc.get(); }
    const rt::StageRef<>& ref() const { return _miBtnMc; }
    // The focus onto control, marked; clearOld takes the marker off the old
    // focus first.
    void set(rt::DisplayObject* control, bool clearOld = true);
    void clear();
    // One key on the rows (the shared dispatch); speaker, when given, says
    // the numeral an arrow landed on.
    void press(const FocusMap& rows, int code, Screen* speaker);
    void cutWords();
    // Whether the marker is drawn on the focus now.
    bool markerShown() const;

    // The marker is one glow added over the control's own filters and taken
    // off alone, so a glow the game gives a control (a chosen card) stays.
    static void markOn(rt::DisplayObject& control);
    static void markOff(rt::DisplayObject& control);

private:
    rt::StageRef<> _miBtnMc; // reads as none once its control has left the stage
    rt::EventDispatcher& _ticks;
    const DeploySettings& _settings;
    bool _keyUsed = false; // an arrow or Enter since the last touch
    Screen* _speaker = nullptr;
    tool::MoreSoundMain toFocusSound;
    void onWordsTick(rt::Event* e);
    void onKey(rt::Event* e);
    void onTouch(rt::Event* e);
};

} // namespace classes
