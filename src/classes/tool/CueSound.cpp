/*
 * Plays one named cue at a time; stopping saves its position in whole milliseconds, and continuing
 * starts a new playback there. _tgSoundBool tells the two states apart, so repeating either call
 * changes nothing.
 */
#include "classes/tool/CueSound.hpp"

#include <cmath>
#include <stdexcept>

namespace classes::tool {

rt::Audio& CueSound::audio() {
    auto* a = rt::Runtime::current().audio();
    if (!a) throw std::logic_error("no audio: the runtime has no sound system");
    return *a;
}

void CueSound::playCue(const std::string& name, double fromMs) {
    _tgSound = name;
    _tgSoundChannel = audio().play(name, fromMs);
    _tgSoundBool = true;
    watchCue(_tgSoundChannel);
}

void CueSound::runCallback() {
    if (_fun) {
        // Running the copy keeps the function alive even if _fun is replaced meanwhile.
        auto fn = _fun; // the call-back may start a new cue
        fn();
    }
}

void CueSound::onStopTipsSound() {
    if (!_tgSoundBool) return;
    _tgSoundBool = false;
    if (_tgSoundChannel) {
        _tgSoundPosition = (long long)std::floor(_tgSoundChannel->position());
        _tgSoundChannel->stop();
        unwatchCue(_tgSoundChannel);
    }
}

void CueSound::onContinueTipsSound() {
    if (_tgSoundBool || _tgSound.empty()) return;
    playCue(_tgSound, double(_tgSoundPosition));
}

} // namespace classes::tool
