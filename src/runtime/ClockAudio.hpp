#pragma once
// Audio without a device: every playback is pure timing on the runtime's
// clock. Its position is the app time passed since it started (plus the
// start position), and it ends exactly when its remaining duration has
// passed, delivered through the Scheduler interface between ticks, in time
// order. Headless runs use it with the virtual clock; the window backend
// falls back to it, silent, when there is no audio device.
#include <memory>
#include <optional>
#include <vector>

#include "runtime/AudioBase.hpp"
#include "runtime/Runtime.hpp"

namespace rt {

class ClockAudio : public AudioBase {
public:
    explicit ClockAudio(Runtime& rt);
    ~ClockAudio() override;

    // Makes one, sets it as the runtime's audio and registers its ends.
    static std::shared_ptr<ClockAudio> install(Runtime& rt);

    std::optional<Us> nextDue() const override;
    void runDue(Us now) override;
    size_t playingCount() const override;

    struct Clock; // shared with the playbacks, which may outlive this

protected:
    ChannelPtr startPlayback(const SoundDataPtr& s, double fromMs, double volume) override;
    Us logTime() const override;

private:
    class Channel;
    Runtime* rt_;
    std::shared_ptr<Clock> clock_;
    std::vector<std::shared_ptr<Channel>> playing_; // in start order
    uint64_t seq_ = 0;
    void prune();
};

} // namespace rt
