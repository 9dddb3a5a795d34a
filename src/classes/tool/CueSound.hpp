#pragma once
// The cue that SoundsHandler and MoreSoundMain share: the sound last
// started, its playback, and pausing and resuming it at the exact position.
// How a playback's end is watched is each owner's own.
#include <functional>
#include <string>

#include "runtime/Sound.hpp"

namespace classes::tool {

class CueSound : public rt::Owner {
public:
    // Pauses the cue, remembering the position; nothing if it is paused.
    void onStopTipsSound();
    // Resumes from the remembered position; nothing if it is not paused or
    // no cue was ever started.
    void onContinueTipsSound();

    std::string _tgSound;
    rt::ChannelPtr _tgSoundChannel;
    long long _tgSoundPosition = 0;
    bool _tgSoundBool = false;
    bool _tgSoundIn = false;
    std::function<void()> _fun;

protected:
    // Starts `name` from fromMs as the current cue playback.
    void playCue(const std::string& name, double fromMs);
    void runCallback();
    virtual void watchCue(const rt::ChannelPtr& c) = 0;
    virtual void unwatchCue(const rt::ChannelPtr& c) = 0;
    static rt::Audio& audio();
};

} // namespace classes::tool
