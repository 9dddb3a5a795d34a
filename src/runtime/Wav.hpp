#pragma once
// WAV files decoded once into memory, at the mixer's rate.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/Sound.hpp"

namespace rt {

// Integer PCM (8, 16, 24, 32 bit) and float (32, 64 bit), mono or stereo,
// plain or extensible format headers. Sounds at another rate are resampled
// to `rate`. Throws std::runtime_error "WHERE: what is wrong".
SoundData decodeWav(const uint8_t* bytes, size_t size, const std::string& name, const std::string& where,
                    int rate = 44100);
SoundDataPtr loadWav(const std::filesystem::path& file, const std::string& name, int rate = 44100);

// Band-limited resampling (windowed sinc); the result lasts as long as the
// input, to the nearest frame.
SoundData resample(const SoundData& in, int rate);

} // namespace rt
