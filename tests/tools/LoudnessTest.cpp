// The cookers' loudness meter against the reference signals broadcast meters
// are calibrated with: a 1 kHz tone reads its level, silence and much softer
// parts are gated out, the low end is weighted down.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Dsp.hpp"

namespace {

struct Part {
    double seconds, dbfs, hz;
};

// Tones in both channels of a stereo buffer (or one, for mono), one after another.
audio::Buffer tones(int channels, const std::vector<Part>& parts)
{
    audio::Buffer b;
    b.rate = 44100;
    b.channels = channels;
    for (const auto& p : parts) {
        const double a = p.dbfs <= -200 ? 0 : std::pow(10.0, p.dbfs / 20);
        const std::size_t n = std::size_t(p.seconds * b.rate);
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                b.samples.push_back(float(a * std::sin(2 * M_PI * p.hz * double(i) / b.rate)));
    }
    return b;
}

TEST(Loudness, ReferenceSignalsReadAsMetersReadThem)
{
    const struct {
        const char* what;
        int channels;
        std::vector<Part> parts;
        double lufs;
    } cases[] = {
        {"stereo 1 kHz at -23 dBFS", 2, {{20, -23, 1000}}, -23.0},
        {"stereo 1 kHz at -33 dBFS", 2, {{20, -33, 1000}}, -33.0},
        {"mono counts one channel", 1, {{5, -20, 1000}}, -23.0},
        {"silence around the tone is gated out", 2, {{5, -300, 1000}, {10, -23, 1000}, {5, -300, 1000}}, -23.0},
        {"parts 13 LU softer fall under the relative gate", 2, {{10, -36, 1000}, {20, -23, 1000}, {10, -36, 1000}}, -23.0},
        {"a sound shorter than a block is one block", 1, {{0.1, -20, 1000}}, -23.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(audio::integratedLufs(tones(c.channels, c.parts)), c.lufs, 0.15) << c.what;
}

TEST(Loudness, LowNotesCountLessAndHighOnesMore)
{
    const double at1k = audio::integratedLufs(tones(1, {{5, -20, 1000}}));
    EXPECT_LT(audio::integratedLufs(tones(1, {{5, -20, 30}})), at1k - 3) << "the high pass near 38 Hz";
    EXPECT_NEAR(audio::integratedLufs(tones(1, {{5, -20, 8000}})), at1k + 3.3, 0.3) << "the shelf above 1.7 kHz";
    EXPECT_TRUE(std::isinf(audio::integratedLufs(tones(1, {{1, -300, 1000}}))));
}

} // namespace
