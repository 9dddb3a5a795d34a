/*
 * Steers the pop-up by the frames it enters.
 */
#include "classes/addNum.hpp"

namespace classes {

addNum::addNum(rt::ClipDefPtr d) : rt::MovieClip(std::move(d)) {}

void addNum::frameEntered(int frame) {
    if (frame == 1) stop();
    // hold_ stays set after the rest, so each pop-up rests once; one that is stopped on this frame
    // does not start the timer.
    if (frame == HOLD_FRAME && !hold_ && isPlaying()) {
        stop();
        hold_ = std::make_unique<rt::Timer>(HOLD_MS, 1);
        hold_->on(rt::ev::TIMER, this, &addNum::onHoldEvent);
        hold_->start();
    }
    if (frame == 20) {
        stop();
        if (parent()) parent()->removeChild(this);
    }
}

void addNum::onHoldEvent(rt::Event*) { play(); }

} // namespace classes
