/*
 * Reads WAV bytes and changes sample rates. parseWav walks the chunks and refuses whatever the
 * rest cannot handle, so the later steps rely on its checks. loadWav then either points the sound
 * straight into the mapped file or goes through decodeWav, which turns each sample into a float
 * and calls resample when the rate differs. resample filters with a table of windowed sinc rows
 * worked out once per call.
 */
#include "runtime/Wav.hpp"

#include "runtime/MappedFile.hpp"
#include "runtime/SoundFile.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace rt {

namespace {

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened before its shift: as an int, a top byte of 128 or more would overflow at <<
// 24. Reading by bytes also works at any alignment.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

[[noreturn]] void bad(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Limits a sample to -1..1. NaN needs its own test, as std::clamp would pass it through.
float clampSample(double v) {
    if (!(v == v)) return 0; // NaN
    return float(std::clamp(v, -1.0, 1.0));
}

// Relies on parseWav having let through only known pairs of format and bits: a float that is not
// 32 bits is 64, and the default case is 32-bit PCM.
float readSample(const uint8_t* p, uint16_t format, int bits) {
    if (format == kFloat) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            return clampSample(f);
        }
        double d;
        std::memcpy(&d, p, 8);
        return clampSample(d);
    }
    switch (bits) {
    // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0, 255 gives about 0.992.
    case 8: return float((int(p[0]) - 128) / 128.0);
    case 16: return float(int16_t(le16(p)) / 32768.0);
    case 24: {
        // The three bytes go to the top of the word so that their sign lands in bit 31, and the
        // shift back extends it: FF FF FF becomes -1.
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return float(v / 8388608.0);
    }
    default: return float(int32_t(le32(p)) / 2147483648.0);
    }
}

} // namespace

namespace {

// data points into the caller's bytes and owns nothing. frames() divides by blockAlign, so it may
// be called only after parseWav has checked that.
struct WavInfo {
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t frames() const { return dataSize / blockAlign; } // a trailing partial frame is dropped
};

WavInfo parseWav(const uint8_t* d, size_t size, const std::string& where) {
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        bad(where, "not a WAV file (no RIFF/WAVE header)");

    bool haveFmt = false;
    WavInfo w;
    for (size_t pos = 12; pos + 8 <= size;) {
        const uint8_t* id = d + pos;
        size_t len = le32(d + pos + 4), body = pos + 8;
        std::string chunk(reinterpret_cast<const char*>(id), 4);
        // The loop test keeps body within size, so the subtraction cannot wrap; adding len to body
        // first could, where size_t is 32 bits.
        if (len > size - body) bad(where, "the " + chunk + " chunk runs past the end of the file (truncated?)");
        if (chunk == "fmt ") {
            if (len < 16) bad(where, "fmt chunk too short (" + std::to_string(len) + " bytes)");
            w.format = le16(d + body);
            w.channels = le16(d + body + 2);
            w.rate = le32(d + body + 4);
            w.blockAlign = le16(d + body + 12);
            w.bits = le16(d + body + 14);
            if (w.format == kExtensible) {
                if (len < 40) bad(where, "extensible fmt chunk too short (" + std::to_string(len) + " bytes)");
                w.format = le16(d + body + 24); // the sub-format's first two bytes are its tag
            }
            haveFmt = true;
        } else if (chunk == "data") {
            if (!haveFmt) bad(where, "data chunk comes before the fmt chunk");
            w.data = d + body;
            w.dataSize = len;
            break;
        }
        // Chunks are padded to an even length: one of 5 bytes with its body at 20 puts the next at
        // 26.
        pos = body + len + (len & 1);
    }
    if (!haveFmt) bad(where, "no fmt chunk");
    if (!w.data) bad(where, "no data chunk");

    bool intOk = w.format == kPcm && (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32);
    bool floatOk = w.format == kFloat && (w.bits == 32 || w.bits == 64);
    if (!intOk && !floatOk)
        bad(where, "unsupported sample format " + std::to_string(w.format) + " with " + std::to_string(w.bits) +
                       " bits (PCM 8/16/24/32 or float 32/64 only)");
    if (w.channels != 1 && w.channels != 2)
        bad(where, std::to_string(w.channels) + " channels; only mono and stereo are played");
    if (w.rate < 1000 || w.rate > 768000) bad(where, "implausible sample rate " + std::to_string(w.rate));
    // Stereo at 24 bits must give 2 * 3 = 6. This proves the samples are packed without gaps, as
    // decodeWav steps through them by bytes per sample alone.
    if (w.blockAlign != w.channels * (w.bits / 8))
        bad(where, "block size " + std::to_string(w.blockAlign) + " does not match " + std::to_string(w.channels) +
                       " channels of " + std::to_string(w.bits) + " bits");
    return w;
}

} // namespace

SoundData decodeWav(const uint8_t* d, size_t size, const std::string& name, const std::string& where, int rate) {
    WavInfo w = parseWav(d, size, where);
    SoundData s;
    s.name = name;
    s.rate = int(w.rate);
    s.channels = w.channels;
    s.samples.resize(w.frames() * w.channels);
    size_t bytesPer = w.bits / 8;
    for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = readSample(w.data + i * bytesPer, w.format, w.bits);
    if (s.rate != rate) s = resample(s, rate);
    return s;
}

SoundDataPtr loadWav(const std::filesystem::path& file, const std::string& name, int rate) {
    auto map = std::make_shared<const MappedFile>(file);
    WavInfo w = parseWav(map->data(), map->size(), file.string());
    // 16-bit PCM at the mixer's rate (what the cooker writes) is played
    // straight from the mapped file: nothing is decoded at start-up, and
    // only what plays is read.
    if (w.format == kPcm && w.bits == 16 && int(w.rate) == rate && std::endian::native == std::endian::little &&
        reinterpret_cast<uintptr_t>(w.data) % alignof(int16_t) == 0) {
        auto s = std::make_shared<SoundData>();
        s->name = name;
        s->rate = rate;
        s->channels = w.channels;
        s->pcm16 = reinterpret_cast<const int16_t*>(w.data);
        s->frameCount = w.frames();
        // pcm16 points into the mapping, so the sound must hold on to it.
        s->keep = map;
        return s;
    }
    return std::make_shared<SoundData>(decodeWav(map->data(), map->size(), name, file.string(), rate));
}

SoundData resample(const SoundData& in, int rate) {
    SoundData out;
    out.name = in.name;
    out.kind = in.kind;
    out.rate = rate;
    out.channels = in.channels;
    if (in.packed()) return resample(decodeWhole(in), rate); // resampled from floats
    // Nothing to filter, or no usable ratio: the samples are copied as they are, and an input rate
    // of 0 or less is kept.
    if (in.rate == rate || in.rate <= 0 || rate <= 0 || in.channels <= 0) {
        out.samples = in.samples;
        if (in.rate <= 0) out.rate = in.rate;
        return out;
    }
    const int ch = in.channels;
    const int64_t inFrames = int64_t(in.frames());
    // 1000 frames from 48000 to 44100 Hz make 918.75, rounded to 919.
    const int64_t outFrames = std::llround(double(inFrames) * rate / in.rate);
    out.samples.assign(size_t(outFrames * ch), 0.f);

    // Low-pass at the lower of the two Nyquist rates, slightly inside it.
    const double scale = std::min(1.0, double(rate) / in.rate);
    const double fc = 0.5 * scale * 0.97; // cycles per input sample
    // Going down in rate lowers the cutoff and widens the sinc, so more taps are needed: 48000 to
    // 44100 gives scale 0.91875 and 14 each side; going up gives 12.
    const int half = int(std::ceil(12.0 / scale)); // taps each side
    const int taps = 2 * half;
    constexpr int phases = 512;
    // One row per fraction of an input sample, plus a last one for a full sample, so that the
    // highest phase also has a next row to blend with.
    std::vector<float> table(size_t((phases + 1) * taps));
    for (int p = 0; p <= phases; ++p) {
        double f = double(p) / phases, sum = 0;
        float* row = &table[size_t(p * taps)];
        for (int k = 0; k < taps; ++k) {
            // Distance from the output position to tap k. Tap half - 1 is the input sample at or
            // just before that position.
            double dist = f - (k - half + 1);
            double x = 2 * fc * dist;
            double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            // Dividing by half + 1 keeps the outermost taps, at most half away, from being wasted
            // on a window value of zero.
            double w = dist / (half + 1);
            double win = std::abs(w) >= 1 ? 0.0
                                          : 0.42 + 0.5 * std::cos(std::numbers::pi * w) + 0.08 * std::cos(2 * std::numbers::pi * w);
            row[k] = float(2 * fc * sinc * win);
            sum += row[k];
        }
        for (int k = 0; k < taps; ++k) row[k] = float(row[k] / sum); // unity gain at DC
    }

    std::vector<double> acc(static_cast<size_t>(ch));
    for (int64_t j = 0; j < outFrames; ++j) {
        // Whole-number arithmetic, so the position does not drift over a long sound. From 48000 to
        // 44100, j = 3 gives 144000: i0 = 3, remainder 11700, phase about 135.84, so rows 135 and
        // 136 are blended with a = 0.84.
        int64_t num = j * in.rate;
        int64_t i0 = num / rate;
        double phase = double(num % rate) / rate * phases;
        int p = std::min(int(phase), phases - 1);
        double a = phase - p;
        const float* r0 = &table[size_t(p * taps)];
        const float* r1 = r0 + taps;
        std::fill(acc.begin(), acc.end(), 0.0);
        int64_t first = i0 - half + 1;
        // Skips taps outside the input, which so count as silence. With half = 12 the first output
        // frame has first = -11 and starts at tap 11.
        int k0 = int(std::max<int64_t>(0, -first));
        int k1 = int(std::min<int64_t>(taps, inFrames - first));
        for (int k = k0; k < k1; ++k) {
            double h = r0[k] + a * (r1[k] - r0[k]);
            const float* src = &in.samples[size_t((first + k) * ch)];
            for (int c = 0; c < ch; ++c) acc[size_t(c)] += h * src[c];
        }
        // The filter can overshoot at steep edges, hence the clamp.
        for (int c = 0; c < ch; ++c) out.samples[size_t(j * ch + c)] = clampSample(acc[size_t(c)]);
    }
    return out;
}

} // namespace rt
