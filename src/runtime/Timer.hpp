#pragma once
// Repeating and one-shot timers in milliseconds of app time.
#include <cstdint>
#include <memory>

#include "runtime/Event.hpp"

namespace rt {

class Runtime;

// Runs on the runtime it was made in (or, made before any, the one current
// when it first starts), and unregisters from that one.
class Timer : public EventDispatcher {
public:
    explicit Timer(double delayMs, int repeatCount = 0); // 0 repeats for ever
    ~Timer() override;

    // Starting (again) ticks one full interval later.
    void start();
    void stop();
    void reset(); // stops and sets the count to 0
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double delay() const { return delayMs_; }
    void setDelay(double ms) { delayMs_ = ms; }
    int repeatCount() const { return repeat_; }

    int64_t dueUs() const { return due_; }
    uint64_t order() const { return order_; }
    void fire(); // called by the clock when due

private:
    double delayMs_;
    int repeat_;
    int count_ = 0;
    bool running_ = false;
    int64_t due_ = 0;
    uint64_t order_ = 0;
};

} // namespace rt
