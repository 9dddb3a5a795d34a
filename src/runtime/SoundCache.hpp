#pragma once
// Short compressed sounds (spoken lines, effects) decoded whole on their
// first play and kept while they fit a budget, the least recently played
// going first; a playback keeps what it plays alive by itself. Long ones,
// the music, go to the mixer as they are and are decoded as they play.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/Sound.hpp"

namespace rt {

class SoundCache {
public:
    // Longer compressed sounds are streamed (every music track is).
    static constexpr size_t STREAM_FRAMES = 10 * 44100;

    explicit SoundCache(size_t budgetBytes = size_t(3) << 20) : budget_(budgetBytes) {}

    // What the mixer should play for s: s itself, or its decoded samples.
    SoundDataPtr forPlay(const SoundDataPtr& s);

    size_t bytes() const { return bytes_; } // decoded samples kept
    size_t count() const { return kept_.size(); }

private:
    struct Kept {
        SoundDataPtr from, decoded;
        uint64_t used;
    };
    std::vector<Kept> kept_;
    size_t budget_, bytes_ = 0;
    uint64_t tick_ = 0;
};

} // namespace rt
