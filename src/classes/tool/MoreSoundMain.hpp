#pragma once
#include <functional>
#include <string>
#include <vector>

#include "classes/tool/CueSound.hpp"

namespace classes::tool {

// Plays a list of cues one after another, then calls back. The caller's
// list is consumed: its names move here, so it is empty from the call on.
class MoreSoundMain : public CueSound {
public:
    ~MoreSoundMain() override;

    void onMakeTipsSound(std::vector<std::string>& list, std::function<void()> callback = nullptr);
    // Stops the list where it is and forgets it: no resume, no call-back.
    void onCutTipsSound();
    // A sound of the list is playing now.
    bool playing() const { return _tgSoundChannel && _tgSoundChannel->playing(); }

    std::vector<std::string> _soundArr; // names still to play

private:
    void startNext();
    void nextOrFinish();
    void watchCue(const rt::ChannelPtr& c) override;
    void unwatchCue(const rt::ChannelPtr& c) override;
    void onComplete(rt::SoundChannel* c);
};

} // namespace classes::tool
