#pragma once
// Headless audio: no device, nothing is heard. Playbacks advance with the
// virtual clock and end exactly when their remaining duration has passed,
// so a test or script can wait for a spoken line to finish.
#include <memory>

#include "runtime/ClockAudio.hpp"

namespace rt {

class HeadlessAudio : public ClockAudio {
public:
    using ClockAudio::ClockAudio;

    // Makes one and hooks it into the runtime (its audio, its ends). For the
    // script runner's sound log: soundLogHook(audio).
    static std::shared_ptr<HeadlessAudio> install(Runtime& rt);
};

} // namespace rt
