#pragma once
// A gamepad's left stick as the D-pad: pushed past the dead zone it sends
// the arrow of the way it leans most, once, then again while held (after a
// longer first wait, as a held key repeats). Back near the middle it rests;
// a stick resting a little off centre sends nothing.
#include <cstdlib>

#include "runtime/Event.hpp"
#include "runtime/Runtime.hpp"

namespace rt::sdl {

class StickArrows {
public:
    static constexpr int DEAD_ZONE = 16000; // of 32767: past this the stick counts as pushed
    static constexpr int REST = 10000;      // under this the held way lets go (no flutter at the edge)
    static constexpr Us FIRST_REPEAT = 450000, REPEAT = 180000;

    enum class Axis { X, Y };

    // The stick moved on one axis (SDL's range, Y down); the arrow to send
    // now, or 0.
    int move(Axis axis, int value, Us now) {
        (axis == Axis::X ? x_ : y_) = value;
        const int way = leaning();
        if (way == held_) return 0;
        held_ = way;
        next_ = now + FIRST_REPEAT;
        return way;
    }

    // Once a frame: the held arrow again when its time has come, or 0.
    int tick(Us now) {
        if (!held_ || now < next_) return 0;
        next_ = now + REPEAT;
        return held_;
    }

    int held() const { return held_; }

private:
    int x_ = 0, y_ = 0;
    int held_ = 0;
    Us next_ = 0;

    int leaning() const {
        const int ax = std::abs(x_), ay = std::abs(y_);
        // The way held stays while the stick is off its rest that way and
        // not pushed further the other way.
        if (held_ == key::LEFT || held_ == key::RIGHT) {
            if (ax >= REST && (x_ < 0) == (held_ == key::LEFT) && !(ay > DEAD_ZONE && ay > ax)) return held_;
        } else if (held_) {
            if (ay >= REST && (y_ < 0) == (held_ == key::UP) && !(ax > DEAD_ZONE && ax > ay)) return held_;
        }
        if (ax > DEAD_ZONE && ax >= ay) return x_ < 0 ? key::LEFT : key::RIGHT;
        if (ay > DEAD_ZONE) return y_ < 0 ? key::UP : key::DOWN;
        return 0;
    }
};

} // namespace rt::sdl
