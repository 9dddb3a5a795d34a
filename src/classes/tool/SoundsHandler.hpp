#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/Sound.hpp"

namespace classes::tool {

// One looping background music and one cue at a time, each paused and
// resumed at the exact position. Cues overlapping on one handler follow a
// set of watched playbacks (see onTgComplete).
class SoundsHandler : public rt::Owner {
public:
    ~SoundsHandler() override;

    void onPlayBgSound(const std::string& name);
    void onStopBgSound();
    void onContinueBgSound();

    void onMakeTipsSound(const std::string& name, std::function<void()> callback = nullptr);
    void onStopTipsSound();
    void onContinueTipsSound();

    std::string _bgSound;
    rt::ChannelPtr _bgSoundChannel;
    long long _bgSoundPosition = 0;
    bool _bgSoundBool = false;

    std::string _tgSound;
    rt::ChannelPtr _tgSoundChannel;
    long long _tgSoundPosition = 0;
    bool _tgSoundBool = false;
    bool _tgSoundIn = false;
    std::function<void()> _fun;
    double _volSound = 1.0;

private:
    std::vector<rt::ChannelPtr> _watched; // cue playbacks whose end runs the call-back
    void startBg(double fromMs);
    void watchBg();
    void unwatchBg();
    void watchTg(const rt::ChannelPtr& c);
    void unwatchTg(const rt::ChannelPtr& c);
    void onBgComplete(rt::SoundChannel* c);
    void onTgComplete(rt::SoundChannel* c);
};

} // namespace classes::tool
