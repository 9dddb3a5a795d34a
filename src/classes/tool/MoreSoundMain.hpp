#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/Sound.hpp"

namespace classes::tool {

// Plays a list of cues one after another, then calls back. The caller's
// list is consumed: its names move here, so it is empty from the call on.
class MoreSoundMain : public rt::Owner {
public:
    ~MoreSoundMain() override;

    void onMakeTipsSound(std::vector<std::string>& list, std::function<void()> callback = nullptr);
    void onStopTipsSound();
    void onContinueTipsSound();

    std::string _tgSound;
    rt::ChannelPtr _tgSoundChannel;
    long long _tgSoundPosition = 0;
    bool _tgSoundBool = false;
    bool _tgSoundIn = false;
    std::function<void()> _fun;
    std::vector<std::string> _soundArr; // names still to play

private:
    void startNext();
    void nextOrFinish();
    void watch();
    void unwatch();
    void onComplete(rt::SoundChannel* c);
};

} // namespace classes::tool
