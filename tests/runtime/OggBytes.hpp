#pragma once
// Small Ogg Vorbis files, made by the sound cook's own encoder.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Vorbis.hpp"

namespace fx {

inline std::vector<uint8_t> oggBytes(const std::vector<float>& interleaved, int channels, int rate = 44100,
                                     bool loop = false, float quality = 0.4f) {
    audio::Buffer b;
    b.rate = rate;
    b.channels = channels;
    b.samples = interleaved;
    return audio::encodeVorbis(b, quality, loop);
}

// Two notes a fifth apart gliding up, mono or the same in both channels: no
// two stretches alike, so a sample out of place shows.
inline std::vector<float> glide(size_t frames, int channels, int rate = 44100) {
    std::vector<float> s;
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / rate, f = 300 + 200 * t;
        float x = float(0.3 * std::sin(2 * 3.14159265358979 * f * t) + 0.2 * std::sin(2 * 3.14159265358979 * 1.5 * f * t));
        for (int c = 0; c < channels; ++c) s.push_back(c ? -x : x);
    }
    return s;
}

} // namespace fx
