#include "runtime/ClockAudio.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

// The runtime's clock as long as that runtime stands; afterwards the last
// time seen, so a playback kept past its runtime never reads a dead one.
struct ClockAudio::Clock {
    Runtime* rt;
    mutable Us last = 0;
    bool live = true;
    Us now() const {
        if (live && Runtime::exists() && &Runtime::current() == rt) last = rt->now();
        return last;
    }
};

class ClockAudio::Channel : public SoundChannel {
public:
    enum State { Playing, Stopped, Ended };

    Channel(std::shared_ptr<Clock> clock, SoundDataPtr data, double fromMs, double volume, uint64_t seq)
        : clock_(std::move(clock)), data_(std::move(data)), from_(fromMs), seq_(seq) {
        setVolume(volume);
        start_ = clock_->now();
        // At least a microsecond, so a playback with nothing left to play
        // cannot end (and be restarted by its handler) without time moving.
        double remainUs = (data_->durationMs() - from_) * 1000.0;
        end_ = start_ + std::max<Us>(1, Us(std::ceil(remainUs - 1e-6)));
    }

    double position() const override {
        if (state_ != Playing) return frozen_;
        double p = from_ + double(clock_->now() - start_) / 1000.0;
        return std::min(p, data_->durationMs());
    }
    void stop() override {
        if (state_ != Playing) return;
        frozen_ = position();
        state_ = Stopped;
    }
    bool playing() const override { return state_ == Playing; }
    void setVolume(double v) override { volume_ = v > 0 ? v : 0; }
    double volume() const override { return volume_; }
    const std::string& soundName() const override { return data_->name; }

    void finish() {
        frozen_ = data_->durationMs();
        state_ = Ended;
    }
    Us endAt() const { return end_; }
    uint64_t seq() const { return seq_; }

private:
    std::shared_ptr<Clock> clock_;
    SoundDataPtr data_;
    double from_;
    uint64_t seq_;
    Us start_ = 0, end_ = 0;
    double volume_ = 1;
    double frozen_ = 0;
    State state_ = Playing;
};

ClockAudio::ClockAudio(Runtime& rt) : rt_(&rt), clock_(std::make_shared<Clock>(Clock{&rt})) {}

ClockAudio::~ClockAudio() {
    clock_->now();
    clock_->live = false;
    // While the runtime itself is being destroyed it is no longer current,
    // and its scheduler list may already be gone.
    if (Runtime::exists() && &Runtime::current() == rt_) rt_->removeScheduler(this);
}

std::shared_ptr<ClockAudio> ClockAudio::install(Runtime& rt) {
    auto a = std::make_shared<ClockAudio>(rt);
    rt.setAudio(a);
    rt.addScheduler(a.get());
    return a;
}

Us ClockAudio::logTime() const { return clock_->now(); }

ChannelPtr ClockAudio::startPlayback(const SoundDataPtr& s, double fromMs, double volume) {
    prune();
    auto c = std::make_shared<Channel>(clock_, s, fromMs, volume, ++seq_);
    playing_.push_back(c);
    return c;
}

void ClockAudio::prune() {
    std::erase_if(playing_, [](const auto& c) { return !c->playing(); });
}

std::optional<Us> ClockAudio::nextDue() const {
    std::optional<Us> due;
    for (auto& c : playing_)
        if (c->playing() && (!due || c->endAt() < *due)) due = c->endAt();
    return due;
}

void ClockAudio::runDue(Us now) {
    prune();
    std::vector<std::shared_ptr<Channel>> due;
    for (auto& c : playing_)
        if (c->endAt() <= now) due.push_back(c);
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->endAt() != b->endAt() ? a->endAt() < b->endAt() : a->seq() < b->seq();
    });
    auto clock = clock_; // a handler may destroy this audio
    for (auto& c : due) {
        if (!c->playing()) continue; // stopped by an earlier handler
        c->finish();
        std::erase(playing_, c);
        Event e;
        e.type = ev::SOUND_COMPLETE;
        c->dispatch(e);
        if (!clock->live) return;
    }
}

size_t ClockAudio::playingCount() const {
    return size_t(std::count_if(playing_.begin(), playing_.end(), [](const auto& c) { return c->playing(); }));
}

} // namespace rt
