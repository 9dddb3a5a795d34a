/*
 * Rests the clip on its first frame and takes it off its parent at the last.
 */
#include "classes/food.hpp"

namespace classes {

food::food(rt::ClipDefPtr d) : rt::MovieClip(std::move(d)) { stop(); }

void food::frameEntered(int frame) {
    if (frame == 1) stop();
    // The second test keeps a one-frame clip from removing itself at once.
    if (frame == totalFrames() && frame > 1) {
        stop();
        if (parent()) parent()->removeChild(this);
    }
}

} // namespace classes
