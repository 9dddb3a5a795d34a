#pragma once
// The audio device. Our mixer runs in SDL's callback (44100 Hz, stereo,
// float), under the device's lock; everything else runs on the runtime's
// thread. Ends found in the callback wait there until the runtime asks
// (nextDue is "now" while any wait) and are delivered between ticks. An
// end is found a little ahead of its last sample, and a playback started
// from its handler begins exactly where it ends: music loops and sequences
// of lines play without gaps.
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>

#include "runtime/AudioBase.hpp"
#include "runtime/Mixer.hpp"
#include "runtime/Runtime.hpp"

namespace rt {

class SdlAudio : public AudioBase {
public:
    // Opens the default output device and installs it as the runtime's
    // audio. With no device the app still runs: a silent ClockAudio takes
    // its place, and err is told once per process.
    static std::shared_ptr<Audio> install(Runtime& rt, std::ostream& err);

    // Throws std::runtime_error with SDL's reason when no device opens.
    explicit SdlAudio(Runtime& rt);
    ~SdlAudio() override;

    std::optional<Us> nextDue() const override;
    void runDue(Us now) override;
    size_t playingCount() const override;

    struct Core; // the device and mixer, shared with the playbacks

protected:
    ChannelPtr startPlayback(const SoundDataPtr& s, double fromMs, double volume) override;
    Us logTime() const override { return rt_->now(); }

private:
    class Channel;
    Runtime* rt_;
    std::shared_ptr<Core> core_;
    std::map<Mixer::Id, std::shared_ptr<Channel>> playing_; // ids grow: start order
    std::optional<uint64_t> anchor_; // during an end's delivery: the frame it ends at
    Us lastRun_ = -1;
    void prune();
};

} // namespace rt
