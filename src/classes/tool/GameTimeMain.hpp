#pragma once
#include <functional>
#include <memory>

#include "runtime/MovieClip.hpp"
#include "runtime/Timer.hpp"

namespace classes::tool {

// Counts whole seconds with a repeating timer and writes h:mm:ss into the
// display's time_txt.
class GameTimeMain : public rt::Owner {
public:
    void onShowTime(std::shared_ptr<rt::MovieClip> mc) { timeMc = std::move(mc); }
    void onStartTime();
    void onStopTime();
    void onPlayTime();

    std::unique_ptr<rt::Timer> time;
    std::shared_ptr<rt::MovieClip> timeMc;
    long long allTimes = 0;
    long long seconds = 0;
    long long minutes = 0;
    long long hours = 0;
    std::function<void()> onSecond; // after each second is counted

    static std::string clockText(long long hours, long long minutes, long long seconds);

private:
    void onTimeEvent(rt::Event*);
};

} // namespace classes::tool
