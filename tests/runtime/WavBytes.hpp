/*
 * Builds WAV files byte by byte in memory, so a test can choose the sample encoding and the chunk
 * layout. Data flows from float samples through the encoder into a chunk body, then into a RIFF
 * container, and last to disk. The helpers append to a caller's vector and share no state; one
 * format description must serve both header and samples, or the two disagree.
 */
#pragma once
// Writes small WAV files in the formats the decoder must read.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace fx {

struct WavFormat {
    uint16_t format = 1; // 1 PCM, 3 float
    int bits = 16;
    int channels = 1;
    int rate = 44100;
    bool extensible = false;
};

// Little-endian, low byte first; bits above the low 16 are dropped, so a negative value cast to
// unsigned keeps its two's complement form.
inline void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Reads exactly four characters, so a shorter tag must be padded with spaces, as "fmt " is.
inline void putTag(std::vector<uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}
// The two vectors must be distinct: growing the one being read would invalidate the loop.
inline void append(std::vector<uint8_t>& b, const std::vector<uint8_t>& more) {
    for (uint8_t x : more) b.push_back(x);
}

// The sample bytes of `interleaved` in that format.
inline std::vector<uint8_t> sampleBytes(const WavFormat& s, const std::vector<float>& interleaved) {
    // Channels are not consulted here; the caller has already ordered the samples frame by frame.
    std::vector<uint8_t> b;
    for (float x : interleaved) {
        if (s.format == 3 && s.bits == 32) {
            uint32_t u;
            std::memcpy(&u, &x, 4);
            put32(b, u);
        } else if (s.format == 3) {
            // Float at any width other than 32 is written as an 8-byte double, low half first.
            double d = x;
            uint64_t u;
            std::memcpy(&u, &d, 8);
            put32(b, uint32_t(u));
            put32(b, uint32_t(u >> 32));
        } else if (s.bits == 8) {
            // 8-bit samples are unsigned around 128: -1 gives 0, 0 gives 128, and 1 is clamped to
            // 255.
            b.push_back(uint8_t(std::clamp<long>(std::lround(x * 128), -128, 127) + 128));
        } else if (s.bits == 16) {
            put16(b, uint16_t(int16_t(std::clamp<long>(std::lround(x * 32768), -32768, 32767))));
        } else if (s.bits == 24) {
            int32_t v = int32_t(std::clamp<long>(std::lround(x * 8388608), -8388608, 8388607));
            b.push_back(uint8_t(v));
            b.push_back(uint8_t(v >> 8));
            b.push_back(uint8_t(v >> 16));
        } else {
            // Full scale 1.0 becomes 2147483648, one past INT32_MAX, so rounding needs 64 bits
            // before the clamp.
            put32(b, uint32_t(int32_t(std::clamp<long long>(std::llround(double(x) * 2147483648.0), INT32_MIN, INT32_MAX))));
        }
    }
    return b;
}

// Includes its own tag and size, so it goes to riff() directly, not through chunk().
inline std::vector<uint8_t> fmtChunk(const WavFormat& s) {
    std::vector<uint8_t> b;
    putTag(b, "fmt ");
    put32(b, s.extensible ? 40 : 16);
    put16(b, s.extensible ? 0xFFFE : s.format);
    put16(b, uint32_t(s.channels));
    put32(b, uint32_t(s.rate));
    put32(b, uint32_t(s.rate * s.channels * s.bits / 8));
    put16(b, uint32_t(s.channels * s.bits / 8));
    put16(b, uint32_t(s.bits));
    if (s.extensible) {
        put16(b, 22);
        put16(b, uint32_t(s.bits));
        put32(b, s.channels == 2 ? 3 : 4); // channel mask
        put16(b, s.format);                // sub-format: tag, then the fixed GUID tail
        append(b, {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    }
    return b;
}

inline std::vector<uint8_t> chunk(const char* tag, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> b;
    putTag(b, tag);
    put32(b, uint32_t(body.size()));
    append(b, body);
    // The pad byte keeps the next chunk on an even offset and is not counted in the size: a 3-byte
    // body stores 3 but occupies 4.
    if (body.size() & 1) b.push_back(0);
    return b;
}

// RIFF/WAVE around the given chunks, in order.
inline std::vector<uint8_t> riff(const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> body;
    putTag(body, "WAVE");
    for (auto& c : chunks) append(body, c);
    std::vector<uint8_t> b;
    putTag(b, "RIFF");
    put32(b, uint32_t(body.size()));
    append(b, body);
    return b;
}

inline std::vector<uint8_t> wavBytes(const WavFormat& s, const std::vector<float>& interleaved) {
    return riff({fmtChunk(s), chunk("data", sampleBytes(s, interleaved))});
}

inline void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream o(p, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A mono sine of `ms` milliseconds at `rate`.
inline std::vector<float> sine(double hz, double ms, int rate, float amp = 0.5f) {
    std::vector<float> v(size_t(std::llround(ms * rate / 1000.0)));
    for (size_t i = 0; i < v.size(); ++i) v[i] = amp * float(std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return v;
}

} // namespace fx
