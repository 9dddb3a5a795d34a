// The sound loader: registers a cooked sounds folder from its index (or,
// without one, every NAME.ogg and NAME.wav), and names the file and line of
// whatever is missing or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "assets/SoundLoader.hpp"
#include "assets/SoundNames.hpp"
#include "runtime/OggBytes.hpp"
#include "runtime/WavBytes.hpp"
#include "runtime/headless/HeadlessAudio.hpp"

namespace fs = std::filesystem;

namespace {

// Each test writes its own sound files and index into a temporary folder, then loads them into a
// headless audio that runs on the runtime's clock. The members depend on their order: sounds is
// built from root, and audio from runtime.
class SoundLoaderTest : public ::testing::Test {
protected:
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders, which TearDown deletes whole.
    fs::path root = fs::temp_directory_path() /
                    ("np_soundloader_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path sounds = root / "sounds";
    rt::Runtime runtime;
    std::shared_ptr<rt::HeadlessAudio> audio = rt::HeadlessAudio::install(runtime);

    void SetUp() override { fs::create_directories(sounds); }
    void TearDown() override { fs::remove_all(root); }

    // Each sample of the sine is written once per channel, so the frames are interleaved and the
    // length stays ms whatever the channel count.
    void wav(const std::string& file, double ms, fx::WavFormat f = {}) {
        std::vector<float> samples;
        for (float x : fx::sine(440, ms, f.rate))
            for (int c = 0; c < f.channels; ++c) samples.push_back(x);
        fx::writeFile(sounds / file, fx::wavBytes(f, samples));
    }
    // The length is in frames here, not in ms: 4410 frames are 100 ms at 44100 a second.
    void ogg(const std::string& file, size_t frames, int channels = 1) {
        fx::writeFile(sounds / file, fx::oggBytes(fx::glide(frames, channels), channels));
    }
    void index(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the loader reads it. Opening it also empties an earlier index, which lets a test write
        // several in turn.
        std::ofstream(sounds / "index.tsv") << text;
    }
    // The loader's message, or "" when it loaded.
    std::string loadError() {
        // Only std::runtime_error is turned into a message; another kind of exception fails the
        // test. As "" means success, a test that looks for some text in the result also fails when
        // the load goes through.
        try {
            assets::loadSounds(*audio, root);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SoundLoaderTest, RegistersEveryIndexedSoundUnderItsName) {
    wav("one.wav", 645);
    wav("theme.wav", 2000, {1, 16, 2});
    wav("tick-file.wav", 38);
    index("# name\tfile\tduration_ms\tkind\n"
          "1sound\tone.wav\t645\tspeech\n"
          "BgSound_LOBBY\ttheme.wav\t2000\tmusic\r\n" // a CRLF line still reads
          "\n"
          "clickSound\ttick-file.wav\t38\teffect\n");
    // Three, because the header and the blank line are not counted as sounds.
    EXPECT_EQ(assets::loadSounds(*audio, root), 3u);
    ASSERT_NE(audio->sound("1sound"), nullptr);
    // One frame at 44100 a second lasts about 0.023 ms, so 0.05 leaves room for a length rounded
    // to whole frames and little more.
    EXPECT_NEAR(audio->sound("1sound")->durationMs(), 645, 0.05);
    EXPECT_EQ(audio->sound("BgSound_LOBBY")->channels, 2);
    EXPECT_EQ(audio->sound("clickSound")->name, "clickSound");
    // With an index the name column alone decides; the file's own name is not registered beside
    // it.
    EXPECT_EQ(audio->sound("tick-file"), nullptr);
    // The kind decides the mix: music dips under speech.
    EXPECT_EQ(audio->sound("1sound")->kind, rt::SoundKind::speech);
    EXPECT_EQ(audio->sound("BgSound_LOBBY")->kind, rt::SoundKind::music);
    EXPECT_EQ(audio->sound("clickSound")->kind, rt::SoundKind::effect);
    // Registered sounds play and end on time.
    auto c = audio->play("1sound");
    // The clock counts in microseconds. 644 ms is just before the end of the 645 ms sound, and the
    // 2 ms more below take it to 646, just past it.
    runtime.advanceBy(644'000);
    EXPECT_TRUE(c->playing());
    runtime.advanceBy(2'000);
    EXPECT_FALSE(c->playing());
}

TEST_F(SoundLoaderTest, WithoutAnIndexEverySoundFileIsRegisteredByItsFileName) {
    ogg("wrongSound.ogg", 4410);
    wav("right1.wav", 100);
    wav("queSound1-1.wav", 200, {3, 32, 1, 22050});
    // A fourth file that must be ignored: the count below stays 3.
    std::ofstream(sounds / "notes.txt") << "not a sound";
    EXPECT_EQ(assets::loadSounds(*audio, root), 3u);
    EXPECT_NE(audio->sound("right1"), nullptr);
    ASSERT_NE(audio->sound("wrongSound"), nullptr);
    EXPECT_NEAR(audio->sound("wrongSound")->durationMs(), 100, 0.05);
    ASSERT_NE(audio->sound("queSound1-1"), nullptr);
    // This file was written with an explicit format, yet the loaded sound is expected at 44100
    // with its 200 ms kept.
    EXPECT_EQ(audio->sound("queSound1-1")->rate, 44100);
    EXPECT_NEAR(audio->sound("queSound1-1")->durationMs(), 200, 0.05);
}

TEST_F(SoundLoaderTest, BadIndexLinesAreNamedByFileAndLine) {
    struct Case {
        const char* row;
        const char* says;
    };
    const Case cases[] = {
        {"a\ta.wav\t100", "found 3 columns"},
        {"a\ta.wav\t100\tspeech\textra", "found 5 columns"},
        {"a a.wav 100 speech", "found 1 column"},
        {"a\ta.wav\tlong\tspeech", "sound \"a\": duration \"long\" is not a number of ms"},
        {"a\ta.wav\t-5\tspeech", "duration \"-5\""},
        {"a\ta.wav\t100\tnoise", "kind \"noise\" is not speech, music or effect"},
        {"\ta.wav\t100\tspeech", "the name is empty"},
        {"a\t\t100\tspeech", "the file is empty"},
        {"a\t../a.wav\t100\tspeech", "outside the sounds folder"},
        {"a\t/etc/a.wav\t100\tspeech", "outside the sounds folder"},
        {"b\tb.wav\t100\tspeech", "sound \"b\": also listed on line 2"},
    };
    // Both files exist and last the 100 ms the rows give, so an error can come only from the index
    // line under test.
    wav("a.wav", 100);
    wav("b.wav", 100);
    for (auto& k : cases) {
        SCOPED_TRACE(k.row);
        index("# header\nb\tb.wav\t100\tspeech\n" + std::string(k.row) + "\n");
        std::string m = loadError();
        EXPECT_NE(m.find((sounds / "index.tsv").string() + ":3: "), std::string::npos) << m;
        EXPECT_NE(m.find(k.says), std::string::npos) << m;
        EXPECT_EQ(audio->sound("b"), nullptr); // nothing is registered from a bad index
    }
}

TEST_F(SoundLoaderTest, MissingAndDamagedFilesAreAllNamedAndNothingIsRegistered) {
    wav("good.wav", 100);
    wav("short.wav", 400);
    // A RIFF header whose size of 4 covers only the word WAVE: the file is recognised as a WAV but
    // has no chunks at all.
    fx::writeFile(sounds / "broken.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
    index("good\tgood.wav\t100\teffect\n"
          "gone\tgone.wav\t500\tspeech\n"
          "broken\tbroken.wav\t500\tspeech\n"
          "stale\tshort.wav\t900\tspeech\n");
    // One message must carry all three faults, so the loader has to go on past the first bad file.
    std::string m = loadError();
    EXPECT_NE(m.find((sounds / "gone.wav").string() + ": missing (listed as \"gone\" on line 2"), std::string::npos) << m;
    EXPECT_NE(m.find((sounds / "broken.wav").string() + ": no fmt chunk"), std::string::npos) << m;
    EXPECT_NE(m.find((sounds / "short.wav").string() + ": lasts 400 ms but the index says 900 ms"), std::string::npos) << m;
    // The intact file must not be blamed, yet below it must not be registered either: one bad file
    // holds back the whole folder.
    EXPECT_EQ(m.find("good.wav"), std::string::npos) << m;
    EXPECT_EQ(audio->sound("good"), nullptr);
}

TEST_F(SoundLoaderTest, OggVorbisFilesRegisterWithTheirExactLengthAndKind) {
    // 28445 frames at 44100 a second are 645.01 ms, which the index gives as 645.
    ogg("line.ogg", 28445);   // 645 ms
    ogg("theme.ogg", 88200, 2);
    wav("tick.wav", 38);
    index("1sound\tline.ogg\t645\tspeech\n"
          "BgSound_W\ttheme.ogg\t2000\tmusic\n"
          "clickSound\ttick.wav\t38\teffect\n");
    EXPECT_EQ(assets::loadSounds(*audio, root), 3u);
    auto line = audio->sound("1sound"), theme = audio->sound("BgSound_W");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(line->frames(), 28445u);
    EXPECT_EQ(line->kind, rt::SoundKind::speech);
    EXPECT_NE(line->source, nullptr); // decoded when it plays, not here
    EXPECT_EQ(theme->channels, 2);
    EXPECT_EQ(theme->kind, rt::SoundKind::music);
    auto c = audio->play("BgSound_W");
    // 1999 ms is still inside the 2000 ms theme; the next step ends at 2001.
    runtime.advanceBy(1'999'000);
    EXPECT_TRUE(c->playing());
    runtime.advanceBy(2'000);
    EXPECT_FALSE(c->playing());
}

TEST_F(SoundLoaderTest, DamagedOrCutOggFilesAreNamedWithTheirIndexLine) {
    ogg("good.ogg", 4410);
    auto bytes = fx::oggBytes(fx::glide(88200, 1), 1);
    // Half the bytes still hold the headers, so the file opens but comes out shorter than the 2000
    // ms in the index. The fault is therefore reported as a length, and the exact figure is left
    // out of the check.
    fx::writeFile(sounds / "cut.ogg", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 2)));
    // The first 58 bytes are too few for the complete Vorbis headers, so this one must fail on
    // them before any length is compared.
    fx::writeFile(sounds / "headless.ogg", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 58));
    index("good\tgood.ogg\t100\teffect\n"
          "cut\tcut.ogg\t2000\tspeech\n"
          "headless\theadless.ogg\t2000\tspeech\n");
    std::string m = loadError();
    EXPECT_NE(m.find((sounds / "cut.ogg").string() + ": lasts "), std::string::npos) << m;
    EXPECT_NE(m.find("but the index says 2000 ms (listed as \"cut\" on line 2"), std::string::npos) << m;
    EXPECT_NE(m.find((sounds / "headless.ogg").string() + ": damaged Ogg Vorbis headers"), std::string::npos) << m;
    EXPECT_NE(m.find("(listed as \"headless\" on line 3"), std::string::npos) << m;
    EXPECT_EQ(m.find("good.ogg"), std::string::npos) << m;
    EXPECT_EQ(audio->sound("good"), nullptr);
}

TEST_F(SoundLoaderTest, AMissingSoundsFolderIsNamed) {
    // Takes away the folder that SetUp made but leaves root, so the message must name the sounds
    // folder itself.
    fs::remove_all(sounds);
    std::string m = loadError();
    EXPECT_NE(m.find(sounds.string() + ": no sounds folder"), std::string::npos) << m;
}

// The real cooked folder, when this build has cooked it: every sound the
// game names loads and plays for the length the index gives.
TEST(SoundLoaderCooked, LoadsTheCookedSounds) {
    const fs::path dir = NP_ASSET_DIR;
    // Looks for the index and not just the folder, as the lengths compared at the end come from
    // it.
    if (!fs::exists(dir / "sounds" / "index.tsv")) GTEST_SKIP() << "the sounds are not cooked in this build";
    rt::Runtime runtime;
    auto audio = rt::HeadlessAudio::install(runtime);
    ASSERT_GT(assets::loadSounds(*audio, dir), 0u);
    for (auto name : assets::kGameSoundNames) {
        auto s = audio->sound(std::string(name));
        // Stops at the first missing name, because the next line dereferences s.
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GT(s->durationMs(), 0) << name;
    }
    // The loop above goes by the names the game uses; this one goes by the index, so it also
    // covers an entry the game does not name.
    auto entries = assets::readSoundIndex(dir / "sounds" / "index.tsv");
    for (auto& e : entries) EXPECT_NEAR(audio->sound(e.name)->durationMs(), e.durationMs, 1.0) << e.name;
}

} // namespace
