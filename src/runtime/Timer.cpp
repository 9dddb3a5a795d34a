/*
 * Keeps a timer's due time and count, and tells its runtime when it starts and stops.
 */
#include "runtime/Timer.hpp"

#include <cmath>

#include "runtime/Runtime.hpp"

namespace rt {

Timer::Timer(double delayMs, int repeatCount) : delayMs_(delayMs), repeat_(repeatCount) {}

Timer::~Timer() {
    if (running_)
        if (Runtime* rt = homeRuntime()) rt->timerStopped(this);
}

// At least 1 microsecond, so a zero or negative delay still moves due_ forward.
static int64_t delayUs(double ms) { return std::max<int64_t>(1, std::llround(ms * 1000.0)); }

void Timer::start() {
    if (running_) return;
    if (!homeRuntime() && Runtime::exists()) bindRuntime(Runtime::current()); // made before any runtime
    Runtime* r = homeRuntime();
    if (!r) return; // its runtime is gone: nothing can run it
    running_ = true;
    auto& rt = *r;
    due_ = rt.now() + delayUs(delayMs_);
    static uint64_t seq = 0;
    order_ = ++seq;
    rt.timerStarted(this);
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    if (Runtime* rt = homeRuntime()) rt->timerStopped(this);
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::fire() {
    // A listener may destroy this timer, so the token is checked before members are used again.
    std::weak_ptr<void> self = lifeToken();
    ++count_;
    bool last = repeat_ > 0 && count_ >= repeat_;
    if (last) stop();
    else due_ += delayUs(delayMs_);
    dispatch(ev::TIMER);
    if (self.expired()) return;
    if (last) dispatch(ev::TIMER_COMPLETE);
}

} // namespace rt
