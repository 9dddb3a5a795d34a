/*
 * Turns the second on which the limit is reached into a rest: at once, or held in _due until a
 * save with the game shown starts a one-shot timer. resting() clears both.
 */
#include "classes/LimitWatch.hpp"

#include "runtime/Runtime.hpp"

namespace classes {

LimitWatch::LimitWatch(rt::Runtime& rt, std::function<std::string()> day, std::function<void()> rest)
    : _rt(rt), _limit(std::move(day)), _rest(std::move(rest)) {}

void LimitWatch::setMinutes(int minutes) {
    if (_limit.setMinutes(minutes)) _due = false;
}

void LimitWatch::onSecond(AtLimit shown) {
    if (!_limit.onSecond()) return;
    if (shown == AtLimit::AtOnce) _rest();
    else if (shown == AtLimit::AfterSave) _due = true;
}

void LimitWatch::onSaved(bool gameShown) {
    if (!_due || _restSoon || !gameShown) return;
    _restSoon = std::make_unique<rt::Timer>(REST_AFTER_SAVE_MS, 1);
    _restSoon->on(rt::ev::TIMER, this, &LimitWatch::onRestTimer);
    _restSoon->start();
}

void LimitWatch::onRestTimer(rt::Event*) { _rest(); }

void LimitWatch::resting() {
    _due = false;
    if (!_restSoon) return;
    _restSoon->stop();
    // This may run inside the timer's own handler, so the timer must outlive the call.
    _rt.releaseAtTickEnd(std::move(_restSoon));
}

} // namespace classes
