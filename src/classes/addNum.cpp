/*
 * Stops the pop-up on frame 1 and takes it off its parent at frame 20.
 */
#include "classes/addNum.hpp"

namespace classes {

addNum::addNum(rt::ClipDefPtr d) : rt::MovieClip(std::move(d)) {}

void addNum::frameEntered(int frame) {
    if (frame == 1) stop();
    if (frame == 20) {
        stop();
        if (parent()) parent()->removeChild(this);
    }
}

} // namespace classes
