/*
 * Keeps running totals of play time, driven by a timer whose ticks raise seconds and carry into
 * minutes and hours.
 */
#include "classes/tool/GameTimeMain.hpp"

#include <cstdio>

#include "classes/StaticMassageMain.hpp"
#include "runtime/TextField.hpp"

namespace classes::tool {

std::string GameTimeMain::clockText(long long h, long long m, long long s) {
    char b[48];
    // The totals are not wrapped, so 1 hour, 62 minutes and 3725 seconds read "1:02:05".
    std::snprintf(b, sizeof b, "%lld:%02lld:%02lld", h, m % 60, s % 60);
    return b;
}

void GameTimeMain::onStartTime() {
    // Stops the old timer before replacing it; the counts carry on.
    if (time) time->stop();
    time = std::make_unique<rt::Timer>(StaticMassageMain::SPEED_TIME);
    time->on(rt::ev::TIMER, this, &GameTimeMain::onTimeEvent);
    time->start();
}

void GameTimeMain::onStopTime() {
    if (time) time->stop();
}

void GameTimeMain::onPlayTime() {
    if (time) time->start();
}

void GameTimeMain::onTimeEvent(rt::Event*) {
    ++seconds;
    allTimes = seconds;
    if (seconds % 60 == 0) {
        ++minutes;
        if (minutes % 60 == 0) ++hours;
    }
    // Runs even with no clip to write into.
    if (onSecond) onSecond();
    if (!timeMc) return;
    if (auto t = timeMc->childAs<rt::TextField>("time_txt")) t->setText(clockText(hours, minutes, seconds));
}

} // namespace classes::tool
