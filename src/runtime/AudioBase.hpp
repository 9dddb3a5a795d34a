#pragma once
// What every audio backend shares: the registry of decoded sounds and the
// log of started playbacks. Backends supply the playbacks themselves.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Sound.hpp"

namespace rt {

class AudioBase : public Audio {
public:
    // Sounds at another rate than the mixer's are resampled once here.
    void addSound(SoundDataPtr s) override;
    SoundDataPtr sound(const std::string& name) const override;
    ChannelPtr play(const std::string& name, double startMs = 0, double volume = 1) override;
    const std::vector<SoundStart>& log() const override { return log_; }
    size_t soundCount() const { return sounds_.size(); }
    // A muted run (the app's --mute) starts nothing: no playback is logged
    // as started. On a silent backend each play is still timed as if heard,
    // so a line's end comes when it would and the game keeps its pace.
    void setMuted(bool on) { muted_ = on; }
    bool muted() const { return muted_; }
    // A backend opened later (the window's device, once the first frame is
    // on screen) carries on from the one that stood in for it: its sounds,
    // its log and its mute. What that one started plays on there.
    void takeOver(const AudioBase& earlier);

protected:
    // fromMs is already clamped to [0, duration].
    virtual ChannelPtr startPlayback(const SoundDataPtr& s, double fromMs, double volume) = 0;
    virtual Us logTime() const = 0;

private:
    std::map<std::string, SoundDataPtr, std::less<>> sounds_;
    std::vector<SoundStart> log_;
    bool muted_ = false;
};

// The started playbacks of whatever audio is alive, for the script runner.
std::function<std::vector<SoundStart>()> soundLogHook(std::weak_ptr<const Audio> audio);

} // namespace rt
