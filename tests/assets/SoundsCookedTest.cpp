// Checks the cooked sound folder as the game and a listener meet it: every
// sound the game names is there and decodes; speech starts at once and every
// line is equally loud; music loops without a click and stays under the
// voice; effects are short and soft; nothing clips; docs/sounds.md is true.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Dsp.hpp"
#include "assets/SoundNames.hpp"
#include "runtime/Mixer.hpp"
#include "runtime/SoundFile.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(NP_ASSET_DIR) / "sounds";
// Goes two folders up from the test data, as from /src/tests/data to /src.
const fs::path kSourceRoot = fs::path(NP_TEST_DATA).parent_path().parent_path();

// A strict reader for what the game's loader will accept: 16-bit PCM.
struct Pcm {
    int rate = 0, channels = 0;
    std::vector<std::vector<double>> ch; // per channel, in [-1, 1)
    // All channels are given the same length by readPcm, so the first one stands for the rest.
    std::size_t frames() const { return ch.empty() ? 0 : ch[0].size(); }
    // A Pcm that was never filled has rate 0 and gives 0 seconds instead of dividing by zero.
    double seconds() const { return rate ? double(frames()) / rate : 0; }
};

// The samples as the game plays them: loaded and decoded by the runtime.
// Returns an empty string on success, else what is wrong.
std::string readPcm(const fs::path& file, Pcm& out)
{
    try {
        rt::SoundData d = rt::decodeWhole(*rt::loadSound(file, file.stem().string()));
        out.rate = d.rate;
        out.channels = d.channels;
        const std::size_t frames = d.frames(), n = std::size_t(d.channels);
        out.ch.assign(n, std::vector<double>(frames));
        for (std::size_t f = 0; f < frames; ++f)
            for (std::size_t c = 0; c < n; ++c)
                out.ch[c][f] = d.samples[f * n + c];
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Amplitude to decibels, so 0.5 gives about -6. The floor turns digital silence into -240 instead
// of minus infinity.
double db(double v) { return 20 * std::log10(std::max(v, 1e-12)); }

// Takes the half-open range [from, to), which the caller must keep inside x. An empty range gives
// 0.
double rms(const std::vector<double>& x, std::size_t from, std::size_t to)
{
    double s = 0;
    for (std::size_t i = from; i < to; ++i)
        s += x[i] * x[i];
    return to > from ? std::sqrt(s / double(to - from)) : 0;
}

// Loudness while sounding: RMS over the 50 ms windows above -50 dBFS.
double activeLevelDb(const Pcm& p)
{
    // At 44100 Hz a window is 2205 frames and the step 1102, so neighbouring windows overlap by
    // half. A clip shorter than one window gives no windows and ends up at -120.
    const std::size_t w = std::size_t(p.rate * 0.05);
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t f = 0; f + w <= p.frames(); f += w / 2)
        for (const auto& c : p.ch) {
            double r = rms(c, f, f + w);
            // Quiet windows are left out so that pauses between words do not make a line seem
            // softer. Each channel's window counts separately.
            if (db(r) > -50) {
                sum += r * r;
                ++n;
            }
        }
    // The mean is of squared values, hence 10 and not 20 before the logarithm. Windows with RMS
    // 0.1 and 0.2 average to 0.025, which is about -16 dB.
    return n ? 10 * std::log10(sum / double(n)) : -120;
}

// The cookers' own meter, on the samples as the game reads them.
double lufsOf(const Pcm& p)
{
    audio::Buffer b;
    b.rate = p.rate;
    b.channels = p.channels;
    b.samples.resize(p.frames() * p.ch.size());
    for (std::size_t f = 0; f < p.frames(); ++f)
        for (std::size_t c = 0; c < p.ch.size(); ++c)
            b.samples[f * p.ch.size() + c] = float(p.ch[c][f]);
    return audio::integratedLufs(b);
}

// One index row with its decoded samples. When error is not empty, pcm may be empty or only partly
// filled, so check error before using it.
struct Cooked {
    std::string name, kind;
    long durationMs = 0;
    Pcm pcm;
    std::string error;
};

class CookedSounds : public ::testing::Test {
protected:
    // Shared by the whole suite so that the files are decoded once; the tests only read it.
    static std::map<std::string, Cooked>* sounds;
    static std::string indexError;

    static void SetUpTestSuite()
    {
        sounds = new std::map<std::string, Cooked>;
        std::ifstream in(kSounds / "index.tsv");
        if (!in) {
            indexError = "no sound index at " + (kSounds / "index.tsv").string() + "; build the target np_sounds";
            return;
        }
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream s(line);
            Cooked c;
            std::string file;
            if (!(s >> c.name >> file >> c.durationMs >> c.kind)) {
                indexError = "index.tsv:" + std::to_string(lineNo) + ": expected name, file, duration, kind";
                return;
            }
            if (file != c.name + ".ogg")
                c.error = "index names file " + file;
            else
                c.error = readPcm(kSounds / file, c.pcm);
            (*sounds)[c.name] = std::move(c);
        }
    }
    static void TearDownTestSuite()
    {
        delete sounds;
        sounds = nullptr;
    }
    void SetUp() override { ASSERT_EQ(indexError, ""); }

    // The pointers lead into the shared map and hold until the suite is torn down. Sounds that did
    // not decode are left out, so a test using this list does not notice them;
    // EveryFileDecodesAndMatchesItsIndexRow reports those.
    static std::vector<const Cooked*> ofKind(const std::string& kind)
    {
        std::vector<const Cooked*> out;
        for (const auto& [n, c] : *sounds)
            if (c.kind == kind && c.error.empty())
                out.push_back(&c);
        return out;
    }
    // The reference level for the loudness tests. A median is barely moved by one line that is far
    // too loud or soft. With an even count it takes the upper of the two middle values, as v[2] of
    // four.
    static double medianSpeechDb()
    {
        std::vector<double> v;
        for (const auto* c : ofKind("speech"))
            v.push_back(activeLevelDb(c->pcm));
        if (v.empty())
            return -120;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};
std::map<std::string, Cooked>* CookedSounds::sounds = nullptr;
std::string CookedSounds::indexError;

TEST_F(CookedSounds, EveryGameSoundIsCookedAndNothingElse)
{
    // The set drops repeats, so a size smaller than the list's shows that a name is in it twice.
    std::set<std::string> game(assets::kGameSoundNames.begin(), assets::kGameSoundNames.end());
    EXPECT_EQ(game.size(), assets::kGameSoundNames.size()) << "a name is listed twice";
    for (const auto& n : game)
        EXPECT_TRUE(sounds->count(n)) << n << " is used by the game but not cooked";
    // A cooked sound no code names is a typo on one side or the other.
    for (const auto& [n, c] : *sounds)
        EXPECT_TRUE(game.count(n)) << n << " is cooked but the game never asks for it";
}

TEST_F(CookedSounds, EveryFileDecodesAndMatchesItsIndexRow)
{
    ASSERT_FALSE(sounds->empty());
    for (const auto& [n, c] : *sounds) {
        SCOPED_TRACE(n);
        // Asserts rather than expects, because the checks below mean nothing for a file that was
        // not decoded.
        ASSERT_EQ(c.error, "");
        EXPECT_TRUE(c.kind == "speech" || c.kind == "music" || c.kind == "effect") << c.kind;
        EXPECT_EQ(c.pcm.rate, 44100);
        EXPECT_EQ(c.pcm.channels, c.kind == "music" ? 2 : 1);
        EXPECT_GT(c.pcm.frames(), 0u);
        // The index holds whole milliseconds, so up to 1 ms of difference is allowed.
        EXPECT_NEAR(c.durationMs, c.pcm.seconds() * 1000, 1.0);
    }
}

// The packer writes down what each file decoded to when it made it; the
// game's own decoder must find the same, to the frame: a loop one frame long
// or short clicks at its seam, and a line's end comes late or early.
TEST_F(CookedSounds, EveryFileDecodesToTheLengthAndLoudnessThePackerMeasured)
{
    std::ifstream in(NP_SOUNDS_DECODED);
    ASSERT_TRUE(in) << "no " << NP_SOUNDS_DECODED << "; build the target np_sounds";
    std::set<std::string> listed;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        std::string name, file;
        std::size_t frames = 0;
        int channels = 0;
        double lufs = 0, peak = 0;
        ASSERT_TRUE(row >> name >> file >> frames >> channels >> lufs >> peak) << line;
        SCOPED_TRACE(name);
        listed.insert(name);
        auto it = sounds->find(name);
        ASSERT_NE(it, sounds->end()) << "measured but not in the index";
        const Cooked& c = it->second;
        ASSERT_EQ(c.error, "");
        EXPECT_EQ(file, name + ".ogg");
        EXPECT_EQ(c.pcm.frames(), frames);
        EXPECT_EQ(c.pcm.channels, channels);
        EXPECT_NEAR(lufsOf(c.pcm), lufs, 0.01);
        double top = 0;
        for (const auto& ch : c.pcm.ch)
            for (double x : ch)
                top = std::max(top, std::abs(x));
        EXPECT_NEAR(db(top), peak, 0.01);
    }
    for (const auto& [n, c] : *sounds)
        EXPECT_TRUE(listed.count(n)) << n << " is in the index but the packer measured nothing for it";
}

TEST_F(CookedSounds, TheFolderHoldsOnlyWhatTheIndexLists)
{
    // What ships is the folder as it stands: a file an older cook left is
    // download size for nothing.
    for (const auto& f : fs::directory_iterator(kSounds)) {
        const std::string file = f.path().filename().string();
        if (file == "index.tsv")
            continue;
        EXPECT_TRUE(f.path().extension() == ".ogg" && sounds->count(f.path().stem().string()))
            << file << " is not listed in the index";
    }
}

TEST_F(CookedSounds, NothingClips)
{
    for (const auto& [n, c] : *sounds) {
        double peak = 0;
        for (const auto& ch : c.pcm.ch)
            for (double s : ch)
                peak = std::max(peak, std::abs(s));
        // The limit of -0.5 dBFS is a peak of about 0.944 of full scale.
        EXPECT_LT(db(peak), -0.5) << n << " peaks at " << db(peak) << " dBFS";
    }
}

TEST_F(CookedSounds, SpeechStartsAtOnceAndEndsCleanly)
{
    auto lines = ofKind("speech");
    ASSERT_FALSE(lines.empty());
    for (const auto* c : lines) {
        const auto& x = c->pcm.ch[0];
        // -50 dBFS: soft fricatives (the f of "four") sit near -42.
        const double threshold = std::pow(10.0, -50 / 20.0);
        // first stops at the first sample that reaches the threshold and last just after the final
        // one. A line that is silent throughout counts as all lead and no tail, so the lead check
        // is the one to catch it.
        std::size_t first = 0, last = x.size();
        while (first < x.size() && std::abs(x[first]) < threshold)
            ++first;
        while (last > first && std::abs(x[last - 1]) < threshold)
            --last;
        double leadMs = first * 1000.0 / c->pcm.rate, tailMs = (x.size() - last) * 1000.0 / c->pcm.rate;
        // A child hears the line start with the tap; a long tail delays what the game does next.
        EXPECT_LT(leadMs, 40) << c->name << " starts with " << leadMs << " ms of silence";
        EXPECT_LT(tailMs, 120) << c->name << " ends with " << tailMs << " ms of silence";
        // A first or last sample far from zero is heard as a click; 0.01 is -40 dBFS.
        EXPECT_LT(std::abs(x.front()), 0.01) << c->name << " starts with a step";
        EXPECT_LT(std::abs(x.back()), 0.01) << c->name << " ends with a step";
    }
}

TEST_F(CookedSounds, SpeechLinesShareOneLoudness)
{
    // As a loudness meter hears them: each within 1 LU of the middle line,
    // so no two lines are more than 2 LU apart.
    std::vector<double> v;
    for (const auto* c : ofKind("speech"))
        v.push_back(lufsOf(c->pcm));
    ASSERT_FALSE(v.empty());
    std::sort(v.begin(), v.end());
    const double median = v[v.size() / 2];
    EXPECT_GT(median, -24);
    EXPECT_LT(median, -14);
    for (const auto* c : ofKind("speech")) {
        double level = lufsOf(c->pcm);
        EXPECT_NEAR(level, median, 1.0) << c->name << " is at " << level << " LUFS, most lines at " << median;
    }
}

TEST_F(CookedSounds, EverySpokenLineIsOverInUnderFourSeconds)
{
    // A child of four stops listening before a longer line ends.
    for (const auto* c : ofKind("speech"))
        EXPECT_LT(c->durationMs, 4000) << c->name;
}

TEST_F(CookedSounds, MusicDippedUnderALineIsTenLoudnessUnitsUnderIt)
{
    std::vector<double> v;
    for (const auto* c : ofKind("speech"))
        v.push_back(lufsOf(c->pcm));
    ASSERT_FALSE(v.empty());
    const double softest = *std::min_element(v.begin(), v.end());
    const double dip = 20 * std::log10(rt::Mixer::DUCK);
    for (const auto* c : ofKind("music")) {
        const double under = lufsOf(c->pcm) + dip;
        EXPECT_LE(under, softest - 10) << c->name << " dipped to " << under << " LUFS under a line at " << softest;
    }
}

TEST_F(CookedSounds, MusicLoopsSeamlessly)
{
    auto music = ofKind("music");
    ASSERT_FALSE(music.empty());
    for (const auto* c : music) {
        SCOPED_TRACE(c->name);
        EXPECT_GE(c->pcm.seconds(), 30);
        EXPECT_LE(c->pcm.seconds(), 60);
        const std::size_t n = c->pcm.frames(), w = std::size_t(c->pcm.rate * 1.0);
        for (const auto& x : c->pcm.ch) {
            // Played around, the last sample must lead into the first like any
            // other pair: a click or a cut-off tail shows as a kink, a large
            // second difference, beside the smooth ones within 10 ms of the seam.
            auto at = [&](long i) { return x[std::size_t((i % long(n) + long(n)) % long(n))]; };
            // Second difference around sample i: 0.1, 0.2, 0.3 gives 0, while 0.1, 0.2, 0.9 gives
            // 0.6. Indexes wrap through at(), so at(-1) is the last sample.
            auto kink = [&](long i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
            double near = 0;
            const long r = c->pcm.rate / 100;
            // Positions -1 and 0 are the two whose three samples reach across the seam. They are
            // left out here so that a click cannot raise the limit it is measured against.
            for (long i = -r; i <= r; ++i)
                if (i != -1 && i != 0)
                    near = std::max(near, kink(i));
            EXPECT_LE(std::max(kink(-1), kink(0)), near) << "a click at the seam";
            // Nothing fades out before the seam or bursts in after it. A second
            // on each side spans a couple of beats, so a downbeat at the seam
            // does not count as a jump.
            double end = db(rms(x, n - w, n)), start = db(rms(x, 0, w)), all = db(rms(x, 0, n));
            // 6 dB down is about half the amplitude of the whole track. The two ends are also
            // compared with each other, since both could pass this and still differ audibly.
            EXPECT_GT(end, all - 6) << "the loop fades out before the seam";
            EXPECT_GT(start, all - 6) << "the loop fades in after the seam";
            EXPECT_NEAR(end, start, 4) << "the level jumps at the seam";
        }
    }
}

TEST_F(CookedSounds, MusicAndEffectsStayUnderTheVoice)
{
    double voice = medianSpeechDb();
    for (const auto* c : ofKind("music")) {
        double level = activeLevelDb(c->pcm);
        // Music has to sit between 6 and 20 dB below the voice: with the voice at -18 dB, from -38
        // to -24.
        EXPECT_LT(level, voice - 6) << c->name << " at " << level << " dB would cover the voice at " << voice;
        EXPECT_GT(level, voice - 20) << c->name << " at " << level << " dB is too faint to hear";
    }
    auto effects = ofKind("effect");
    ASSERT_FALSE(effects.empty());
    for (const auto* c : effects) {
        EXPECT_LT(c->pcm.seconds(), 2.0) << c->name << " is not short";
        EXPECT_LT(activeLevelDb(c->pcm), voice) << c->name << " is louder than the voice";
        double peak = 0;
        for (double s : c->pcm.ch[0])
            peak = std::max(peak, std::abs(s));
        // Active level alone would let a short sharp knock through, so the peak is limited as
        // well, to about 0.56 of full scale.
        EXPECT_LT(db(peak), -5) << c->name << " is not soft";
    }
}

TEST_F(CookedSounds, SoundListInDocsIsTrue)
{
    // docs/sounds.md is generated by the np_sounds_doc target; this fails when it is stale.
    std::ifstream md(kSourceRoot / "docs" / "sounds.md");
    ASSERT_TRUE(md) << "no docs/sounds.md";
    std::map<std::string, std::pair<std::string, long>> rows; // name -> text, ms
    std::map<std::string, double> loudness;                    // name -> LUFS
    std::string line;
    while (std::getline(md, line)) {
        if (line.rfind("| `", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::string cell;
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
                cell += '|';
                ++i;
            } else if (line[i] == '|') {
                cells.push_back(cell.substr(cell.find_first_not_of(' '), cell.find_last_not_of(' ') - cell.find_first_not_of(' ') + 1));
                cell.clear();
            } else {
                cell += line[i];
            }
        }
        ASSERT_EQ(cells.size(), 4u) << line;
        std::string name = cells[0].substr(1, cells[0].size() - 2);
        rows[name] = {cells[1], std::stol(cells[2])};
        loudness[name] = std::stod(cells[3]);
    }
    std::map<std::string, std::string> words;
    {
        std::ifstream tsv(kSourceRoot / "assets" / "speech" / "lines.tsv");
        ASSERT_TRUE(tsv);
        while (std::getline(tsv, line)) {
            if (line.empty() || line[0] == '#' || line.find('\t') == std::string::npos)
                continue;
            std::istringstream s(line);
            std::string name, text;
            std::getline(s, name, '\t');
            std::getline(s, text, '\t');
            words[name] = text;
        }
    }
    for (const auto& [n, c] : *sounds) {
        auto it = rows.find(n);
        ASSERT_NE(it, rows.end()) << n << " is missing from docs/sounds.md";
        // One trim window of slack, for a build whose rounding differs in the last bit.
        EXPECT_NEAR(it->second.second, c.durationMs, 5) << n << ": docs/sounds.md gives another duration";
        EXPECT_NEAR(loudness[n], lufsOf(c.pcm), 0.1) << n << ": docs/sounds.md gives another loudness";
        if (c.kind == "speech") {
            EXPECT_EQ(it->second.first, words[n]) << n << ": docs/sounds.md gives other words";
        }
    }
    EXPECT_EQ(rows.size(), sounds->size()) << "docs/sounds.md lists sounds that are not cooked";
}

} // namespace
