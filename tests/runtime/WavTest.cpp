// WAV decoding: every sample format the cookers and speech engines write,
// resampling to the mixer's rate, and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <unistd.h>

#include "runtime/Mixer.hpp"
#include "runtime/Wav.hpp"
#include "runtime/WavBytes.hpp"

namespace {

// One row of the round-trip table. The label becomes part of the generated test's name, so it must
// be unique and keep to letters, digits and underscores.
struct FormatCase {
    const char* label;
    fx::WavFormat format;
    // Rounding to the nearest step errs by at most half a step. With 16 bits a unit has 32768
    // steps, hence 0.5f / 32768, about 1.5e-5; with 8 bits it is 0.5f / 128, about 0.004.
    float tolerance; // quantisation of the format
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, DecodesSamplesChannelsAndLength) {
    const auto& c = GetParam();
    // Left and right differ so a swapped or mono-folded stereo file shows.
    std::vector<float> src;
    const size_t frames = 300;
    for (size_t i = 0; i < frames; ++i) {
        float l = 0.9f * float(std::sin(0.05 * double(i)));
        src.push_back(l);
        if (c.format.channels == 2) src.push_back(-0.5f * l + 0.1f);
    }
    auto bytes = fx::wavBytes(c.format, src);
    rt::SoundData s = rt::decodeWav(bytes.data(), bytes.size(), "tone", "tone.wav");
    EXPECT_EQ(s.name, "tone");
    EXPECT_EQ(s.rate, 44100);
    EXPECT_EQ(s.channels, c.format.channels);
    // Must stop the test on a mismatch: the loop below indexes s.samples by the length of src,
    // which is frames times channels.
    ASSERT_EQ(s.frames(), frames);
    for (size_t i = 0; i < src.size(); ++i) ASSERT_NEAR(s.samples[i], src[i], c.tolerance) << "sample " << i;
}

// The inner braces give format code, bits and channels, then optionally rate and the extensible
// flag. Code 1 is integer PCM and 3 is IEEE float. The extensible rows have to write out 44100 to
// reach the flag after it.
INSTANTIATE_TEST_SUITE_P(
    All, WavFormats,
    ::testing::Values(FormatCase{"pcm16_mono", {1, 16, 1}, 0.5f / 32768},
                      FormatCase{"pcm16_stereo", {1, 16, 2}, 0.5f / 32768},
                      FormatCase{"float32_mono", {3, 32, 1}, 1e-7f},
                      FormatCase{"float32_stereo", {3, 32, 2}, 1e-7f},
                      FormatCase{"float64_stereo", {3, 64, 2}, 1e-7f},
                      FormatCase{"pcm8_mono", {1, 8, 1}, 0.5f / 128},
                      FormatCase{"pcm24_stereo", {1, 24, 2}, 1e-6f},
                      FormatCase{"pcm32_mono", {1, 32, 1}, 1e-7f},
                      FormatCase{"extensible_pcm16_stereo", {1, 16, 2, 44100, true}, 0.5f / 32768},
                      FormatCase{"extensible_float32_mono", {3, 32, 1, 44100, true}, 1e-7f}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(Wav, FullScaleAndOutOfRangeFloatsStayWithinOne) {
    auto bytes = fx::wavBytes({3, 32, 1}, {1.0f, -1.0f, 3.5f, -2.0f, std::nanf("")});
    auto s = rt::decodeWav(bytes.data(), bytes.size(), "x", "x.wav");
    // Comparing the whole vector also proves that the NaN became 0, because a NaN left in place
    // would be unequal even to itself.
    EXPECT_EQ(s.samples, (std::vector<float>{1, -1, 1, -1, 0}));
    // Samples are little-endian: 00 80 is -32768, which divided by 32768 gives exactly -1, and FF
    // 7F is 32767, which gives 0.99997, one step short of 1. That is why the second check allows 1
    // / 32768.
    auto b16 = fx::riff({fx::fmtChunk({1, 16, 1}), fx::chunk("data", {0x00, 0x80, 0xFF, 0x7F})});
    auto s16 = rt::decodeWav(b16.data(), b16.size(), "x", "x.wav");
    EXPECT_EQ(s16.samples[0], -1.0f);
    EXPECT_NEAR(s16.samples[1], 1.0f, 1.0 / 32768);
}

TEST(Wav, SkipsOtherChunksIncludingOddSizedOnes) {
    std::vector<float> src{0.25f, -0.25f, 0.5f};
    // RIFF follows a chunk of odd size with a pad byte that its size field leaves out. The reader
    // has to move 4 bytes past the start of the 3-byte LIST body, or it would look for the fmt
    // header one byte early.
    auto bytes = fx::riff({fx::chunk("LIST", {1, 2, 3}), fx::fmtChunk({1, 16, 1}), fx::chunk("fact", {0, 0, 0, 0}),
                           fx::chunk("data", fx::sampleBytes({1, 16, 1}, src)), fx::chunk("junk", {9})});
    auto s = rt::decodeWav(bytes.data(), bytes.size(), "x", "x.wav");
    ASSERT_EQ(s.frames(), 3u);
    EXPECT_NEAR(s.samples[2], 0.5f, 1e-4);
}

TEST(Wav, TrailingPartialFrameIsDropped) {
    // Two stereo frames of 4 bytes make 8 bytes; with the stray one there are 9, and 9 / 4 leaves
    // 2 whole frames.
    auto data = fx::sampleBytes({1, 16, 2}, {0.1f, 0.2f, 0.3f, 0.4f});
    data.push_back(0x12); // half a sample more
    auto bytes = fx::riff({fx::fmtChunk({1, 16, 2}), fx::chunk("data", data)});
    EXPECT_EQ(rt::decodeWav(bytes.data(), bytes.size(), "x", "x.wav").frames(), 2u);
}

// A sine resampled to 44100 must still be that sine: same length in time,
// same frequency and level, nothing folded back.
struct RateCase {
    int rate;
    double hz;
};
class WavResample : public ::testing::TestWithParam<RateCase> {};

TEST_P(WavResample, KeepsDurationAndWaveform) {
    auto [rate, hz] = GetParam();
    auto src = fx::sine(hz, 500, rate);
    auto bytes = fx::wavBytes({1, 16, 1, rate}, src);
    auto s = rt::decodeWav(bytes.data(), bytes.size(), "x", "x.wav");
    EXPECT_EQ(s.rate, 44100);
    // 500 ms at 44100 is 22050 frames whatever the source rate: 4000 frames at 8000 Hz and 48000
    // frames at 96000 Hz both have to arrive at it.
    EXPECT_EQ(s.frames(), 22050u);
    EXPECT_NEAR(s.durationMs(), 500.0, 0.05);
    double worst = 0;
    for (size_t i = 2000; i < s.frames() - 2000; ++i) { // edges ring against the silence outside
        // The expected wave starts at phase 0 on frame 0, so a delay counts as an error too. At
        // 440 Hz one frame is 0.063 rad, which shifts a 0.5 sine by up to 0.031, ten times the
        // limit below.
        double want = 0.5 * std::sin(2 * std::numbers::pi * hz * double(i) / 44100);
        worst = std::max(worst, std::abs(s.samples[i] - want));
    }
    EXPECT_LT(worst, 3e-3);
}

INSTANTIATE_TEST_SUITE_P(Rates, WavResample,
                         ::testing::Values(RateCase{8000, 440}, RateCase{16000, 1000}, RateCase{22050, 441},
                                           RateCase{48000, 440}, RateCase{96000, 3000}));

TEST(Wav, DownsamplingRemovesWhatTheLowerRateCannotHold) {
    // 30 kHz at 96 kHz is above 44.1 kHz's Nyquist: it must vanish, not alias to 14.1 kHz.
    auto src = fx::sine(30000, 200, 96000);
    auto bytes = fx::wavBytes({3, 32, 1, 96000}, src);
    auto s = rt::decodeWav(bytes.data(), bytes.size(), "x", "x.wav");
    double peak = 0;
    // 200 ms gives 8820 frames; 500 at each end are left out because the tone starts and stops
    // abruptly there, which spreads energy into frequencies the output can hold.
    for (size_t i = 500; i < s.frames() - 500; ++i) peak = std::max(peak, double(std::abs(s.samples[i])));
    EXPECT_LT(peak, 0.01);
}

TEST(Wav, ResampledStereoKeepsChannelsApart) {
    std::vector<float> src;
    // 2205 frames at 22050 Hz are 100 ms, so 4410 frames come out. The levels are constant, so
    // leakage between the channels would show as an offset: an even mix would read 0.125 on both
    // sides.
    for (int i = 0; i < 2205; ++i) {
        src.push_back(0.5f);
        src.push_back(-0.25f);
    }
    auto bytes = fx::wavBytes({1, 16, 2, 22050}, src);
    auto s = rt::decodeWav(bytes.data(), bytes.size(), "x", "x.wav");
    ASSERT_EQ(s.channels, 2);
    ASSERT_EQ(s.frames(), 4410u);
    EXPECT_NEAR(s.samples[2 * 2000], 0.5f, 1e-3);
    EXPECT_NEAR(s.samples[2 * 2000 + 1], -0.25f, 1e-3);
}

struct BadCase {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* says;
};

std::vector<BadCase> badCases() {
    auto pcm = fx::sampleBytes({1, 16, 1}, {0.1f, 0.2f});
    auto fmt = [](fx::WavFormat s) { return fx::fmtChunk(s); };
    auto dataChunk = fx::chunk("data", pcm);
    auto truncated = fx::riff({fmt({1, 16, 1}), dataChunk});
    // The data chunk still declares 4 bytes but 2 are left, so its declared size reaches beyond
    // the buffer.
    truncated.resize(truncated.size() - 2);
    auto badAlign = fmt({1, 16, 2});
    // Skips the 8 bytes of chunk id and size, then the 12 bytes of format, channels, rate and byte
    // rate. The matching value would be 4, and changing the low byte is enough as the field is
    // little-endian.
    badAlign[8 + 12] = 3; // block align 3 for 2 x 16 bit
    auto shortFmt = fx::chunk("fmt ", {1, 0, 1, 0});
    return {
        {"empty", {}, "not a WAV file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV file"},
        {"no_fmt", fx::riff({dataChunk}), "before the fmt chunk"},
        {"no_chunks", fx::riff({}), "no fmt chunk"},
        {"no_data", fx::riff({fmt({1, 16, 1})}), "no data chunk"},
        {"truncated", truncated, "runs past the end"},
        {"three_channels", fx::riff({fmt({1, 16, 3}), dataChunk}), "3 channels"},
        {"twelve_bits", fx::riff({fmt({1, 12, 1}), dataChunk}), "12 bits"},
        {"adpcm", fx::riff({fmt({2, 16, 1}), dataChunk}), "unsupported sample format 2"},
        {"float16", fx::riff({fmt({3, 16, 1}), dataChunk}), "unsupported sample format 3"},
        {"zero_rate", fx::riff({fmt({1, 16, 1, 0}), dataChunk}), "sample rate 0"},
        {"block_align", fx::riff({badAlign, dataChunk}), "block size 3"},
        {"short_fmt", fx::riff({shortFmt, dataChunk}), "fmt chunk too short"},
    };
}

TEST(Wav, DamagedFilesNameTheFileAndTheFault) {
    for (auto& c : badCases()) {
        SCOPED_TRACE(c.label);
        try {
            // For the empty case data() may be null with size 0, so the length has to be checked
            // before a byte is read.
            rt::decodeWav(c.bytes.data(), c.bytes.size(), "x", "sounds/broken.wav");
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& e) {
            std::string m = e.what();
            // rfind with position 0 can match at the very start and nowhere else, so this checks
            // that the message begins with the path.
            EXPECT_EQ(m.rfind("sounds/broken.wav: ", 0), 0u) << m;
            EXPECT_NE(m.find(c.says), std::string::npos) << m;
        }
    }
}

TEST(Wav, LoadsFromFileAndNamesAMissingOne) {
    auto dir = std::filesystem::temp_directory_path() / ("np_wav_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    fx::writeFile(dir / "a.wav", fx::wavBytes({1, 16, 1}, fx::sine(440, 100, 44100)));
    auto s = rt::loadWav(dir / "a.wav", "a");
    EXPECT_EQ(s->name, "a");
    EXPECT_NEAR(s->durationMs(), 100.0, 1e-9);
    try {
        rt::loadWav(dir / "gone.wav", "gone");
        ADD_FAILURE() << "loaded a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "gone.wav").string()), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

// The cooked format (16-bit at the mixer's rate) plays straight from the
// mapped file: the same samples and the same mix as the decoded sound, and
// the data outlives the loader. Other formats are decoded as before.
TEST(Wav, SixteenBitFilesAtTheMixersRatePlayFromTheFileAsTheyAre) {
    auto dir = std::filesystem::temp_directory_path() / ("np_wav_map_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<float> wave;
    for (float x : fx::sine(440, 50, 44100)) {
        wave.push_back(x);
        wave.push_back(-0.5f * x);
    }
    auto bytes = fx::wavBytes({1, 16, 2}, wave);
    fx::writeFile(dir / "s16.wav", bytes);
    fx::writeFile(dir / "s24.wav", fx::wavBytes({1, 24, 2}, wave));
    fx::writeFile(dir / "s16_22k.wav", fx::wavBytes({1, 16, 1, 22050}, fx::sine(440, 50, 22050)));
    rt::SoundDataPtr mapped = rt::loadWav(dir / "s16.wav", "m");
    rt::SoundData decoded = rt::decodeWav(bytes.data(), bytes.size(), "d", "s16.wav");
    // Each file misses one of the two conditions for mapping: s24 has the right rate but not 16
    // bits, s16_22k has 16 bits but half the rate. A null pcm16 tells that the samples were
    // decoded to memory.
    for (const char* other : {"s24.wav", "s16_22k.wav"}) {
        auto o = rt::loadWav(dir / other, other);
        EXPECT_EQ(o->pcm16, nullptr) << other;
        EXPECT_NEAR(o->durationMs(), 50, 0.05) << other;
        EXPECT_EQ(o->rate, 44100) << other;
    }
    std::filesystem::remove_all(dir); // a mapped file stays readable once unlinked
    ASSERT_NE(mapped->pcm16, nullptr);
    EXPECT_TRUE(mapped->samples.empty());
    EXPECT_EQ(mapped->frames(), decoded.frames());
    EXPECT_EQ(mapped->channels, 2);
    EXPECT_DOUBLE_EQ(mapped->durationMs(), decoded.durationMs());
    // A 16-bit value divided by 32768 fits a float's 24-bit mantissa without rounding, so the two
    // paths can be compared for equality.
    for (size_t i = 0; i < decoded.samples.size(); ++i)
        ASSERT_EQ(float(mapped->pcm16[i] / 32768.0), decoded.samples[i]) << i;
    rt::Mixer a, b;
    a.start(mapped, 10, 0.5);
    b.start(std::make_shared<rt::SoundData>(decoded), 10, 0.5);
    // The sound has 2205 frames, so 3000 also covers its end and the silence after it. The buffers
    // hold two floats per frame.
    std::vector<float> outA(2 * 3000), outB(2 * 3000);
    a.mix(outA.data(), 3000);
    b.mix(outB.data(), 3000);
    for (size_t i = 0; i < outA.size(); ++i) ASSERT_NEAR(outA[i], outB[i], 1e-6f) << i;
}

// A long mapped sound (music) hands back the pages it has played; playing
// it, and playing it again, still gives every sample as decoded.
TEST(Wav, ALongMappedSoundPlaysRightAfterGivingBackWhatItPlayed) {
    auto dir = std::filesystem::temp_directory_path() / ("np_wav_long_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<float> wave;
    for (float x : fx::sine(220, 20000, 44100)) {
        wave.push_back(x);
        wave.push_back(-x);
    }
    auto bytes = fx::wavBytes({1, 16, 2}, wave);
    fx::writeFile(dir / "music.wav", bytes);
    rt::SoundDataPtr mapped = rt::loadWav(dir / "music.wav", "music");
    auto decoded = std::make_shared<rt::SoundData>(rt::decodeWav(bytes.data(), bytes.size(), "d", "music.wav"));
    ASSERT_NE(mapped->pcm16, nullptr);
    // The second round reads the same mapping from the start again, so pages given back during the
    // first must show the file's samples once more.
    for (int round = 0; round < 2; ++round) {
        rt::Mixer a, b;
        a.start(mapped, 0, 0.5);
        b.start(decoded, 0, 0.5);
        std::vector<float> outA(2 * 4096), outB(2 * 4096);
        // 882000 frames are not a multiple of 4096: the 216th mix runs 2736 frames past the end,
        // so the tail is compared as well.
        for (size_t done = 0; done < mapped->frames(); done += 4096) {
            a.mix(outA.data(), 4096);
            b.mix(outB.data(), 4096);
            for (size_t i = 0; i < outA.size(); ++i) ASSERT_EQ(outA[i], outB[i]) << round << " " << done + i / 2;
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
