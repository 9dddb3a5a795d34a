#pragma once
// The app's single-threaded clock and everything hung on it: ticks at 30 a
// second, timers, tweens, other timed sources (sound ends), random numbers,
// lifecycle notifications and keys.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/Event.hpp"
#include "runtime/Library.hpp"
#include "runtime/Platform.hpp"
#include "runtime/Stage.hpp"
#include "runtime/Tween.hpp"

namespace rt {

class Timer;
class Audio;

using Us = int64_t; // microseconds of app time

// Something that wants calls at points of app time between ticks.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual std::optional<Us> nextDue() const = 0;
    virtual void runDue(Us now) = 0; // run what is due at or before now
};

class Runtime {
public:
    static constexpr int FPS = 30;
    static constexpr Us tickTime(uint64_t n) { return Us(n * 1000000ull / FPS); }

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime made last and still alive; the game has exactly one.
    static Runtime& current();
    static bool exists();
    // Expires when this runtime is destroyed: what registered with it checks
    // this before unregistering.
    std::weak_ptr<void> lifeToken() const { return life_; }

    Stage& stage() { return *stage_; }
    std::shared_ptr<Stage> stagePtr() { return stage_; }
    Library& library() { return library_; }
    Tweens& tweens() { return tweens_; }
    EventDispatcher& app() { return app_; } // activate, deactivate, keyDown

    Us now() const { return now_; }
    uint64_t ticks() const { return ticks_; }

    // Runs every tick, timer and scheduled call due up to t, in time order;
    // calls due at a tick's time run before that tick.
    void advanceTo(Us t);
    void advanceBy(Us d) { advanceTo(now_ + d); }
    void runTicks(uint64_t n) { advanceTo(tickTime(ticks_ + n)); }

    // Lifecycle and keys, as the backend reports them.
    void activate();
    void deactivate();
    bool keyDown(int code); // true when a handler cancelled the default
    void exit();            // the app's exit path
    bool exitRequested() const { return exitRequested_; }
    void clearExitRequest() { exitRequested_ = false; } // headless: the app is started again

    void openLink(const std::string& url) { platform().openLink(url); }
    void setKeepAwake(bool on) { platform().setKeepAwake(on); }

    Platform& platform() { return *platform_; }
    void setPlatform(std::shared_ptr<Platform> p) { platform_ = std::move(p); }

    Audio* audio() const { return audio_.get(); }
    void setAudio(std::shared_ptr<Audio> a);

    // One seedable source of uniform numbers in [0, 1).
    double random();
    void seed(uint64_t s) {
        seed_ = s;
        rng_.seed(s);
        streamStarts_.clear();
    }
    // Restarts the source as the stream of `name` (a game as it starts),
    // seeded from the seed, the name and how often the name has started, so
    // what a game draws does not hang on what was drawn before it, and a
    // second start draws anew.
    void startStream(const std::string& name);

    // Per-tick listeners (enterFrame), in the order they were attached.
    void registerTick(EventDispatcher* d, std::shared_ptr<EventDispatcher::Listener> l);
    void addScheduler(Scheduler* s);
    void removeScheduler(Scheduler* s);

    // Timers register themselves while running.
    void timerStarted(Timer* t);
    void timerStopped(Timer* t);

    // Keeps an object let go inside its own call (a screen, a driver, a
    // fish) alive until the end of the current tick, or of the next one when
    // no tick is running, so no call returns into a destroyed object.
    void releaseAtTickEnd(std::shared_ptr<void> obj);
    template <class T> void releaseAtTickEnd(std::unique_ptr<T> obj) {
        if (obj) releaseAtTickEnd(std::shared_ptr<void>(std::move(obj)));
    }
    size_t pendingReleases() const { return released_.size(); }

    // Called after every tick (the window backend redraws then).
    std::function<void()> afterTick;

private:
    std::shared_ptr<Stage> stage_;
    Library library_;
    Tweens tweens_;
    EventDispatcher app_;
    std::shared_ptr<Platform> platform_;
    std::shared_ptr<Audio> audio_;
    uint64_t seed_ = 0x6e756d626572ull;
    std::mt19937_64 rng_{seed_};
    std::map<std::string, uint64_t> streamStarts_;
    Us now_ = 0;
    uint64_t ticks_ = 0;
    bool exitRequested_ = false;
    uint64_t timerOrder_ = 0;
    Runtime* previous_ = nullptr;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);

    struct TickRec {
        std::weak_ptr<void> dispatcherLife;
        EventDispatcher* dispatcher;
        std::shared_ptr<EventDispatcher::Listener> listener;
    };
    std::vector<TickRec> tickList_;
    std::vector<Timer*> timers_;
    std::vector<Scheduler*> schedulers_;
    std::vector<std::shared_ptr<void>> released_;

    void tick();
    void releasePending();
    void advanceClips();
    void runTickListeners();
    bool runOneDue(Us limit);
};

} // namespace rt
