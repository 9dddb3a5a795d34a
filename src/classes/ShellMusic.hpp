#pragma once
// The background music and the sound switch: each screen's music starts
// with it, and plays only while the switch is on.
#include <string>

#include "classes/tool/SoundsHandler.hpp"

namespace classes {

class ShellMusic {
public:
    tool::SoundsHandler& sounds() { return _sounds; }
    const tool::SoundsHandler& sounds() const { return _sounds; }
    bool on() const { return _on; }
    // A run without music (the app's --no-music): the switch starts off.
    void startOff() { _on = false; }

    void start(const std::string& music) {
        _sounds.onPlayBgSound(music);
        if (!_on) _sounds.onStopBgSound();
    }
    void stop() { _sounds.onStopBgSound(); }
    // After a pause (the background, the quit dialog): on again if the switch is.
    void resume() {
        if (_on) _sounds.onContinueBgSound();
    }
    void click() { _sounds.onMakeTipsSound("clickSound"); }
    // The switch, with its click.
    void toggle() {
        click();
        if (_on) stop();
        else _sounds.onContinueBgSound();
        _on = !_on;
    }

private:
    tool::SoundsHandler _sounds;
    bool _on = true;
};

} // namespace classes
