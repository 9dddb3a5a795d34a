#pragma once
#include <functional>
#include <string>
#include <vector>

#include "classes/tool/CueSound.hpp"

namespace classes::tool {

// One looping background music and one cue at a time, each paused and
// resumed at the exact position. Cues overlapping on one handler follow a
// set of watched playbacks (see onTgComplete).
class SoundsHandler : public CueSound {
public:
    ~SoundsHandler() override;

    void onPlayBgSound(const std::string& name);
    void onStopBgSound();
    void onContinueBgSound();

    void onMakeTipsSound(const std::string& name, std::function<void()> callback = nullptr);

    std::string _bgSound;
    rt::ChannelPtr _bgSoundChannel;
    long long _bgSoundPosition = 0;
    bool _bgSoundBool = false;

    double _volSound = 1.0;

private:
    std::vector<rt::ChannelPtr> _watched; // cue playbacks whose end runs the call-back
    void startBg(double fromMs);
    void watchBg();
    void unwatchBg();
    void watchCue(const rt::ChannelPtr& c) override;
    void unwatchCue(const rt::ChannelPtr& c) override;
    void onBgComplete(rt::SoundChannel* c);
    void onTgComplete(rt::SoundChannel* c);
};

} // namespace classes::tool
