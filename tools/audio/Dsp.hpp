#pragma once
// Signal steps shared by the speech cooker and the synthesizer.
#include <cmath>
#include <cstddef>

#include "Wav.hpp"

namespace audio {

inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
double gainToDb(double gain);

// Band-limited change of sample rate (Kaiser-windowed sinc, polyphase for
// rational ratios), so 16 kHz speech reaches 44.1 kHz without images.
Buffer resample(const Buffer& in, int rate);

// Second-order high-pass; removes DC and rumble before levels are measured.
void highpass(Buffer& b, double cutoffHz);

// Loudness of what is actually sounding: the RMS of 20 ms blocks, leaving out
// blocks below -60 dBFS and those 20 dB under the mean of the rest, so pauses
// and breath do not pull a short line's level down. In dBFS; -inf for silence.
double gatedRmsDb(const Buffer& b);

// Integrated loudness in LUFS as broadcast meters give it: K-weighted mean
// square per channel, summed over channels, in 400 ms blocks (75 % overlap)
// gated at -70 LUFS and then 10 LU under the mean of the rest. A sound
// shorter than a block is measured as one block of its own length.
// -inf for silence.
double integratedLufs(const Buffer& b);

// Highest absolute sample, in dBFS.
double peakDb(const Buffer& b);

void applyGain(Buffer& b, double gain);

// Peak limiter over the whole buffer at once: every sample ends at or below
// `ceiling`, and the gain moves smoothly over `rampSeconds` around each peak
// instead of clipping. `cyclic` treats the buffer as a loop, so the gain
// curve is continuous across the seam too.
void limit(Buffer& b, double ceiling, double rampSeconds, bool cyclic);

// Where sound starts and stops: the first and last 5 ms window whose RMS is
// within `rangeDb` of the loudest window (and above -60 dBFS).
struct Span {
    std::size_t begin = 0, end = 0; // frames, end exclusive
    bool empty() const { return end <= begin; }
};
Span soundingSpan(const Buffer& b, double rangeDb);

// Keeps [begin - lead, end + tail) and shapes the kept pads with raised-cosine
// fades, so the cut never lands on a click.
void trimTo(Buffer& b, Span span, double leadSeconds, double tailSeconds);

} // namespace audio
