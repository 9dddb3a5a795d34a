#include "runtime/sdl/SdlAudio.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <stdexcept>

#include "runtime/ClockAudio.hpp"

namespace rt {

struct SdlAudio::Core {
    SDL_AudioDeviceID dev = 0;
    bool open = false; // while open, the callback may run: lock around the mixer
    bool live = true;  // the SdlAudio still exists
    Mixer mixer;
    std::atomic<bool> endsWaiting{false};

    static void SDLCALL callback(void* user, Uint8* stream, int len) {
        auto* c = static_cast<Core*>(user);
        c->mixer.mix(reinterpret_cast<float*>(stream), size_t(len) / (sizeof(float) * Mixer::CHANNELS));
        if (c->mixer.anyEnded()) c->endsWaiting.store(true, std::memory_order_release);
    }

    struct Lock {
        Core& c;
        explicit Lock(Core& core) : c(core) {
            if (c.open) SDL_LockAudioDevice(c.dev);
        }
        ~Lock() {
            if (c.open) SDL_UnlockAudioDevice(c.dev);
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
    };
};

class SdlAudio::Channel : public SoundChannel {
public:
    enum State { Playing, Stopped, Ended };

    Channel(std::shared_ptr<Core> core, SoundDataPtr data, Mixer::Id id, double volume)
        : core_(std::move(core)), data_(std::move(data)), id_(id), volume_(volume > 0 ? volume : 0) {}

    double position() const override {
        if (state_ != Playing) return frozen_;
        Core::Lock lock(*core_);
        auto p = core_->mixer.positionMs(id_);
        return p ? *p : data_->durationMs(); // ended in the callback, not yet delivered
    }
    void stop() override {
        if (state_ != Playing) return;
        frozen_ = position();
        state_ = Stopped;
        Core::Lock lock(*core_);
        core_->mixer.stop(id_); // also drops an end already found but not delivered
    }
    bool playing() const override { return state_ == Playing; }
    void setVolume(double v) override {
        volume_ = v > 0 ? v : 0;
        Core::Lock lock(*core_);
        core_->mixer.setVolume(id_, volume_);
    }
    double volume() const override { return volume_; }
    const std::string& soundName() const override { return data_->name; }

    void finish() {
        frozen_ = data_->durationMs();
        state_ = Ended;
    }

private:
    std::shared_ptr<Core> core_;
    SoundDataPtr data_;
    Mixer::Id id_;
    double volume_;
    double frozen_ = 0;
    State state_ = Playing;
};

namespace {

// The sound libraries under SDL write their own complaints to stderr when
// there is no sound card; the user gets our one line instead.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace

SdlAudio::SdlAudio(Runtime& rt) : rt_(&rt), core_(std::make_shared<Core>()) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("no audio system (") + SDL_GetError() + ")");
    SDL_AudioSpec want{}, have{};
    want.freq = Mixer::RATE;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::CHANNELS;
    want.samples = 1024; // about 23 ms a callback
    want.callback = &Core::callback;
    want.userdata = core_.get();
    // No changes allowed: SDL converts to whatever the device really takes.
    core_->dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (core_->dev == 0) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no audio device (" + why + ")");
    }
    // Ends are announced early enough for the runtime's thread (a tick, at
    // worst a few) to start what follows them at the exact frame.
    core_->mixer.setLookahead(std::max<uint64_t>(4096, 3 * uint64_t(have.samples)));
    core_->open = true;
    SDL_PauseAudioDevice(core_->dev, 0);
}

SdlAudio::~SdlAudio() {
    SDL_CloseAudioDevice(core_->dev); // waits for a running callback
    core_->open = false;
    core_->live = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (Runtime::exists() && &Runtime::current() == rt_) rt_->removeScheduler(this);
}

std::shared_ptr<Audio> SdlAudio::install(Runtime& rt, std::ostream& err) {
    try {
        auto a = std::make_shared<SdlAudio>(rt);
        rt.setAudio(a);
        rt.addScheduler(a.get());
        return a;
    } catch (const std::exception& e) {
        static std::atomic<bool> told{false};
        if (!told.exchange(true)) err << "audio: " << e.what() << "; playing silently\n";
        return ClockAudio::install(rt);
    }
}

ChannelPtr SdlAudio::startPlayback(const SoundDataPtr& s, double fromMs, double volume) {
    prune();
    Mixer::Id id;
    {
        Core::Lock lock(*core_);
        id = core_->mixer.start(s, fromMs, volume, anchor_.value_or(0));
        if (core_->mixer.anyEnded()) core_->endsWaiting.store(true, std::memory_order_release);
    }
    auto c = std::make_shared<Channel>(core_, s, id, volume);
    playing_[id] = c;
    return c;
}

void SdlAudio::prune() {
    std::erase_if(playing_, [](const auto& kv) { return !kv.second->playing(); });
}

std::optional<Us> SdlAudio::nextDue() const {
    // Never twice at one moment: an end handler that restarts a sound with
    // nothing left to play must not hold the clock still.
    if (core_->endsWaiting.load(std::memory_order_acquire)) return std::max(rt_->now(), lastRun_ + 1);
    return std::nullopt;
}

void SdlAudio::runDue(Us now) {
    lastRun_ = now;
    std::vector<Mixer::End> ended;
    {
        Core::Lock lock(*core_);
        ended = core_->mixer.takeEnded();
        core_->endsWaiting.store(false, std::memory_order_release);
    }
    auto core = core_; // a handler may destroy this audio
    for (const Mixer::End& end : ended) {
        auto it = playing_.find(end.id);
        if (it == playing_.end()) continue;
        auto c = it->second;
        playing_.erase(it);
        if (!c->playing()) continue;
        c->finish();
        Event e;
        e.type = ev::SOUND_COMPLETE;
        anchor_ = end.frame; // what the handler starts follows on seamlessly
        c->dispatch(e);
        if (!core->live) return;
        anchor_.reset();
    }
}

size_t SdlAudio::playingCount() const {
    size_t n = 0;
    for (auto& [id, c] : playing_) n += c->playing();
    return n;
}

} // namespace rt
