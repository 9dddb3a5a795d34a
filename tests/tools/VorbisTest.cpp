// The sound packer's encoder: the same sound always makes the same bytes,
// and a loop's edges, where it plays round from its end into its start, are
// coded as well as its middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Vorbis.hpp"

namespace {

// Whole cycles of three notes in n frames, and a slow swell: a loop that
// meets itself smoothly, with no two stretches alike.
audio::Buffer loop(std::size_t n, int channels)
{
    audio::Buffer b;
    b.channels = channels;
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / double(n);
        double x = 0.3 * std::sin(2 * M_PI * 440 * t) + 0.2 * std::sin(2 * M_PI * 661 * t) * (0.5 + 0.5 * std::sin(2 * M_PI * t)) +
                   0.1 * std::sin(2 * M_PI * 1250 * t);
        for (int c = 0; c < channels; ++c)
            b.samples.push_back(float(c ? 0.8 * x : x));
    }
    return b;
}

TEST(VorbisPacking, TheSameSoundMakesTheSameBytes)
{
    auto b = loop(44100, 2);
    EXPECT_EQ(audio::encodeVorbis(b, 0.4f, true), audio::encodeVorbis(b, 0.4f, true));
    EXPECT_EQ(audio::encodeVorbis(b, 0.4f), audio::encodeVorbis(b, 0.4f));
}

// A loop is coded with its own end before its start and its start after
// its end, so its edges are coded like its middle: their frames stray from
// the source no further than the middle's do (coded alone, the edges of a
// stream are coded from a guess at what lies beyond them).
TEST(VorbisPacking, ALoopsEdgesAreCodedLikeItsMiddle)
{
    for (int channels : {1, 2})
        for (float quality : {0.4f, 0.6f}) {
            SCOPED_TRACE(testing::Message() << channels << " channels at quality " << quality);
            const std::size_t n = 88200;
            const audio::Buffer src = loop(n, channels);
            auto d = audio::decodeVorbis(audio::encodeVorbis(src, quality, true), "loop");
            ASSERT_EQ(d.frames(), n);
            for (int c = 0; c < channels; ++c) {
                auto worst = [&](std::size_t from, std::size_t to) {
                    double e = 0;
                    for (std::size_t i = from; i < to; ++i)
                        e = std::max(e, double(std::abs(d.samples[i * channels + c] - src.samples[i * channels + c])));
                    return e;
                };
                const double middle = worst(20000, 60000);
                EXPECT_LE(worst(0, 256), middle) << "the start of channel " << c;
                EXPECT_LE(worst(n - 256, n), middle) << "the end of channel " << c;
            }
        }
}

} // namespace
