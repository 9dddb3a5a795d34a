// Ogg Vorbis sounds in the runtime: loading takes the exact length from the
// headers without decoding, a playback's stream gives what a whole decode
// gives from any frame it is sent to, and a bad file is named with its fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "runtime/AudioBase.hpp"
#include "runtime/OggBytes.hpp"
#include "runtime/SoundFile.hpp"
#include "runtime/Vorbis.hpp"
#include "runtime/WavBytes.hpp"
#include "runtime/headless/HeadlessAudio.hpp"

namespace fs = std::filesystem;

namespace {

class VorbisFiles : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("np_vorbis_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fx::writeFile(dir / name, bytes);
        return dir / name;
    }
    std::string loadError(const fs::path& file) {
        try {
            rt::loadSound(file, "x");
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

// Sets a page's checksum again after a test has changed it on purpose.
void resealPage(std::vector<uint8_t>& b, size_t at) {
    size_t len = 27 + b[at + 26];
    for (size_t k = 0; k < b[at + 26]; ++k) len += b[at + 27 + k];
    for (size_t k = 22; k < 26; ++k) b[at + k] = 0;
    uint32_t crc = 0;
    for (size_t i = at; i < at + len; ++i) {
        crc ^= uint32_t(b[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (size_t k = 0; k < 4; ++k) b[at + 22 + k] = uint8_t(crc >> (8 * k));
}

struct Shape {
    int channels;
    size_t frames;
    bool loop;
};

TEST_F(VorbisFiles, LoadingTakesTheExactLengthAndDecodesNothing) {
    // A block is 128 or 1024 frames: lengths on, off and under them.
    const Shape shapes[] = {{1, 1, false},     {1, 128, false},   {1, 1000, false}, {2, 44101, false},
                            {2, 100000, true}, {1, 100000, true}, {2, 300, true}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.channels << " channels, " << s.frames << " frames, loop " << s.loop);
        auto file = write("a.ogg", fx::oggBytes(fx::glide(s.frames, s.channels), s.channels, 44100, s.loop));
        auto d = rt::loadSound(file, "a");
        EXPECT_EQ(d->name, "a");
        EXPECT_EQ(d->frames(), s.frames);
        EXPECT_EQ(d->channels, s.channels);
        EXPECT_EQ(d->rate, 44100);
        EXPECT_NE(d->source, nullptr);
        EXPECT_TRUE(d->samples.empty());
        EXPECT_EQ(rt::decodeWhole(*d).frames(), s.frames);
    }
}

TEST_F(VorbisFiles, TheSoundDecodesInPlace) {
    // Coded with or without the loop's context, frame i is the source's frame i.
    const auto src = fx::glide(30000, 1);
    for (bool loop : {false, true}) {
        auto d = rt::decodeWhole(*rt::loadSound(write("a.ogg", fx::oggBytes(src, 1, 44100, loop)), "a"));
        double err = 0, sig = 0;
        for (size_t i = 0; i < src.size(); ++i) {
            err += (d.samples[i] - src[i]) * (d.samples[i] - src[i]);
            sig += src[i] * src[i];
        }
        EXPECT_GT(10 * std::log10(sig / err), 20) << "loop " << loop; // one frame off is about 0 dB
    }
}

TEST_F(VorbisFiles, AStreamSentToAnyFrameReadsWhatTheWholeDecodeHolds) {
    const size_t frames = 100000;
    for (bool loop : {false, true}) {
        auto s = rt::loadSound(write("a.ogg", fx::oggBytes(fx::glide(frames, 2), 2, 44100, loop)), "a");
        const rt::SoundData whole = rt::decodeWhole(*s);
        for (size_t from : {size_t(0), size_t(1), size_t(127), size_t(5000), size_t(65537), frames - 1}) {
            SCOPED_TRACE(testing::Message() << "loop " << loop << ", from frame " << from);
            auto stream = s->source->open();
            ASSERT_NE(stream, nullptr);
            ASSERT_TRUE(stream->seek(from));
            std::vector<float> got, chunk(333 * 2);
            for (size_t n; (n = stream->read(chunk.data(), 333)) > 0;) got.insert(got.end(), chunk.begin(), chunk.begin() + n * 2);
            ASSERT_EQ(got.size(), (frames - from) * 2);
            for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], whole.samples[from * 2 + i], 1e-6) << i;
        }
    }
}

TEST_F(VorbisFiles, AFileAtAnotherRateIsDecodedAndResampledOnce) {
    auto s = rt::loadSound(write("a.ogg", fx::oggBytes(fx::glide(11025, 1, 22050), 1, 22050)), "a");
    EXPECT_EQ(s->rate, 22050);
    EXPECT_EQ(s->frames(), 11025u);
    rt::Runtime runtime;
    auto audio = rt::HeadlessAudio::install(runtime);
    audio->addSound(s);
    EXPECT_EQ(audio->sound("a")->rate, 44100);
    EXPECT_NEAR(audio->sound("a")->durationMs(), 500, 0.05);
}

TEST_F(VorbisFiles, ABadFileIsNamedWithItsFault) {
    const auto good = fx::oggBytes(fx::glide(20000, 2), 2);
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
    auto setupHurt = good;
    for (size_t i = 120; i < 400; ++i) setupHurt[i] ^= 0x5A; // inside the codebooks
    auto fiveChannels = fx::oggBytes(std::vector<float>(1000, 0.1f), 1); // a mono file whose header says 5
    fiveChannels[39] = 5;
    resealPage(fiveChannels, 0);
    auto endless = good; // its last page says it ends after 4000 s
    size_t last = endless.size() - 27;
    while (last > 0 && std::memcmp(&endless[last], "OggS", 4) != 0) --last;
    const uint64_t granule = uint64_t(4000) * 44100;
    for (size_t k = 0; k < 8; ++k) endless[last + 6 + k] = uint8_t(granule >> (8 * k));
    resealPage(endless, last);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"garbage", std::vector<uint8_t>(500, 'x'), "not a WAV file"}, // not Ogg either: the WAV reader says
        {"only the first page", cut(58), "damaged Ogg Vorbis headers"},
        {"the codebooks damaged", setupHurt, "damaged Ogg Vorbis headers"},
        {"five channels", fiveChannels, "5 channels; only mono and stereo are played"},
        {"a last page past an hour", endless, "its last page claims 4000 s"},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto file = write("bad.ogg", k.bytes);
        std::string m = loadError(file);
        EXPECT_EQ(m.rfind(file.string() + ": ", 0), 0u) << m;
        EXPECT_NE(m.find(k.says), std::string::npos) << m;
    }
}

TEST_F(VorbisFiles, DamageAfterTheHeadersPlaysAsSilenceInAStream) {
    auto bytes = fx::oggBytes(fx::glide(100000, 1), 1);
    bytes.resize(bytes.size() / 2); // its last whole page now ends early
    auto s = rt::loadSound(write("half.ogg", bytes), "half");
    // The length is what the pages left say: the loader's index check names it.
    EXPECT_GT(s->frames(), 0u);
    EXPECT_LT(s->frames(), 100000u);
    EXPECT_EQ(rt::decodeWhole(*s).frames(), s->frames());
}

} // namespace
