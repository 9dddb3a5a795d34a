#pragma once
// Reading and writing the PCM WAV files the sound cookers exchange with the
// speech engines and hand to the game.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audio {

// Interleaved samples in [-1, 1].
struct Buffer {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return rate ? double(frames()) / rate : 0.0; }
};

// Reads 8-, 16-, 24- or 32-bit integer PCM or 32-bit float WAV. Throws
// std::runtime_error naming the file and what is wrong with it.
Buffer readWav(const std::filesystem::path& file);

// Writes 16-bit PCM, rounding to nearest and clamping to +-32767. Writes to a
// temporary file first and renames it, so a reader never sees half a file.
void writeWav16(const std::filesystem::path& file, const Buffer& buffer);

// Frames and rate from a WAV header only, without decoding the samples.
struct WavInfo {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::uint64_t frames = 0;
};
WavInfo probeWav(const std::filesystem::path& file);

} // namespace audio
