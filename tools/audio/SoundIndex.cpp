// Packs the cookers' PCM into the Ogg Vorbis files the game ships, and
// writes the sound index the asset loader registers them from, what each
// file decodes to (for the tests) and the human-readable list of every sound
// in docs/. Durations and loudness are measured on the decoded files, so
// they are what a player hears, not what went in.
//
//   np_soundindex --pcm DIR --sounds DIR --out index.tsv --decoded FILE
//                 [--markdown FILE] [--jobs N] MANIFEST...
//
// A manifest line is NAME TAB KIND TAB TEXT, where KIND is speech, music or
// effect and TEXT is the spoken words or what the sound is; DIR/NAME.wav is
// its PCM. The decoded list has one line per sound: NAME TAB FILE TAB FRAMES
// TAB CHANNELS TAB LUFS TAB PEAK (dBFS).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Dsp.hpp"
#include "Tool.hpp"
#include "Vorbis.hpp"
#include "Wav.hpp"

namespace fs = std::filesystem;

namespace {

// Vorbis quality: about 55 kb/s for a mono line or effect; the music, 110
// kb/s, gets more because a soft loop's seam shows its coding noise (the
// two sides of the seam are coded apart). All the sounds take under 3 MB.
constexpr float kQuality = 0.4f, kMusicQuality = 0.6f;
// Coding may lift a peak a little; the cooks leave -1 dBFS, the game wants
// no sample over this.
constexpr double kPeakCeilingDb = -0.5;

struct Entry {
    std::string name, kind, text, source;
    long durationMs = 0;
    std::uint64_t frames = 0;
    int channels = 0;
    double lufs = 0, peakDb = 0;
};

// A bare pipe would end the Markdown table cell early; "a|b" becomes "a\|b".
std::string mdEscape(const std::string& s)
{
    std::string o;
    for (char c : s) {
        if (c == '|')
            o += "\\|";
        else
            o += c;
    }
    return o;
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream o(path, std::ios::trunc);
    if (!o)
        throw std::runtime_error(path + ": cannot write");
    o << text;
}

// Encodes the PCM, reads it back and measures it. A sound whose decoded
// peak rises over the ceiling is encoded again that much softer.
void pack(Entry& e, const fs::path& pcmDir, const fs::path& soundsDir)
{
    const fs::path wav = pcmDir / (e.name + ".wav"), ogg = soundsDir / (e.name + ".ogg");
    audio::Buffer in = audio::readWav(wav);
    std::vector<std::uint8_t> bytes;
    audio::Buffer out;
    for (int pass = 0;; ++pass) {
        const bool music = e.kind == "music";
        bytes = audio::encodeVorbis(in, music ? kMusicQuality : kQuality, music);
        out = audio::decodeVorbis(bytes, ogg.string());
        double over = audio::peakDb(out) - kPeakCeilingDb;
        if (over <= 0 || pass == 2)
            break;
        audio::applyGain(in, audio::dbToGain(-over - 0.05));
    }
    if (out.frames() != in.frames() || out.channels != in.channels || out.rate != in.rate)
        throw std::runtime_error(ogg.string() + ": decodes to " + std::to_string(out.frames()) + " frames of " +
                                 std::to_string(out.channels) + " channels at " + std::to_string(out.rate) +
                                 " Hz, not the " + std::to_string(in.frames()) + " of " + wav.string());
    audio::writeFile(ogg, bytes);
    e.frames = out.frames();
    e.channels = out.channels;
    e.durationMs = std::lround(double(out.frames()) * 1000.0 / out.rate);
    e.lufs = audio::integratedLufs(out);
    e.peakDb = audio::peakDb(out);
}

int run(int argc, char** argv)
{
    std::string pcmDir, soundsDir, out, decoded, markdown;
    int jobs = 1;
    std::vector<std::string> manifests;
    tool::parseArgs(argc, argv,
                    {{"--pcm", [&](const std::string& v) { pcmDir = v; }},
                     {"--sounds", [&](const std::string& v) { soundsDir = v; }},
                     {"--out", [&](const std::string& v) { out = v; }},
                     {"--decoded", [&](const std::string& v) { decoded = v; }},
                     {"--markdown", [&](const std::string& v) { markdown = v; }},
                     {"--jobs", [&](const std::string& v) { jobs = std::max(1, std::stoi(v)); }}},
                    [&](const std::string& a) { manifests.push_back(a); });
    if (pcmDir.empty() || soundsDir.empty() || out.empty() || decoded.empty() || manifests.empty())
        throw std::runtime_error("usage: np_soundindex --pcm DIR --sounds DIR --out index.tsv --decoded FILE "
                                 "[--markdown FILE] [--jobs N] MANIFEST...");

    std::map<std::string, Entry> entries;
    for (const auto& m : manifests) {
        std::ifstream in(m);
        if (!in)
            throw std::runtime_error(m + ": cannot open manifest");
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (line.empty() || line[0] == '#')
                continue;
            std::vector<std::string> cols;
            std::stringstream ss(line);
            std::string col;
            while (std::getline(ss, col, '\t'))
                cols.push_back(col);
            std::string where = m + ":" + std::to_string(lineNo);
            if (cols.size() != 3)
                throw std::runtime_error(where + ": expected NAME<TAB>KIND<TAB>TEXT");
            if (cols[1] != "speech" && cols[1] != "music" && cols[1] != "effect")
                throw std::runtime_error(where + ": kind '" + cols[1] + "' is not speech, music or effect");
            if (auto it = entries.find(cols[0]); it != entries.end())
                throw std::runtime_error(where + ": sound '" + cols[0] + "' is also made by " + it->second.source);
            entries[cols[0]] = Entry{cols[0], cols[1], cols[2], where};
        }
    }

    fs::create_directories(soundsDir);
    std::vector<Entry*> todo;
    for (auto& [name, e] : entries)
        todo.push_back(&e);
    std::atomic<std::size_t> next{0};
    std::mutex errMutex;
    std::vector<std::string> errors;
    auto worker = [&] {
        for (std::size_t k; (k = next++) < todo.size();) {
            try {
                pack(*todo[k], pcmDir, soundsDir);
            } catch (const std::exception& ex) {
                std::lock_guard lock(errMutex);
                errors.push_back(todo[k]->source + ": " + ex.what());
            }
        }
    };
    std::vector<std::thread> pool;
    for (int j = 0; j < std::min<int>(jobs, int(todo.size())); ++j)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    if (!errors.empty()) {
        std::sort(errors.begin(), errors.end());
        std::string all;
        for (const auto& e : errors)
            all += (all.empty() ? "" : "\n") + e;
        throw std::runtime_error(all);
    }

    // The folder ships as it is: whatever an older cook left there goes.
    std::set<std::string> keep{fs::path(out).filename().string()};
    for (const auto& [name, e] : entries)
        keep.insert(name + ".ogg");
    for (const auto& f : fs::directory_iterator(soundsDir))
        if (f.is_regular_file() && !keep.count(f.path().filename().string()))
            fs::remove(f.path());

    std::ostringstream idx, dec;
    idx << "# name\tfile\tduration_ms\tkind\n";
    dec << "# name\tfile\tframes\tchannels\tlufs\tpeak_dbfs\n";
    for (const auto& [name, e] : entries) {
        idx << name << '\t' << name << ".ogg\t" << e.durationMs << '\t' << e.kind << '\n';
        char levels[64];
        std::snprintf(levels, sizeof levels, "%.3f\t%.3f", e.lufs, e.peakDb);
        dec << name << '\t' << name << ".ogg\t" << e.frames << '\t' << e.channels << '\t' << levels << '\n';
    }
    writeText(out, idx.str());
    writeText(decoded, dec.str());

    if (!markdown.empty()) {
        std::ostringstream md;
        md << "# Sounds\n\n"
              "Every sound the game plays. Generated from the cooked files by the build\n"
              "target `np_sounds_doc`; a test checks that it agrees with the cooked sounds\n"
              "and the speech table, so regenerate it after changing either.\n\n"
              "Sources: spoken lines in `assets/speech/lines.tsv` (rendered by\n"
              "`tools/speech`), music and effects as scores in `assets/music/` (rendered by\n"
              "`tools/synth`). Everything is cooked to 44100 Hz 16-bit PCM and packed as\n"
              "Ogg Vorbis (quality 0.6 for music, 0.4 for the rest) into the asset folder's\n"
              "`sounds/`, with `sounds/index.tsv` for the asset loader: one row per sound,\n"
              "sorted by name, with name, file, duration in ms and kind (speech, music or\n"
              "effect) separated by tabs; a line starting with `#` is a comment. Music is\n"
              "stereo and loops seamlessly; speech and effects are mono. Durations and\n"
              "loudness are measured on the decoded files; loudness is the integrated\n"
              "loudness (K-weighted, gated, in LUFS). The speech cooker brings every spoken\n"
              "line to the same loudness, and the music dips 6 dB while a line is spoken\n"
              "(`docs/sound.md`).\n";
        for (const char* kind : {"speech", "music", "effect"}) {
            std::string k = kind;
            md << "\n## " << (k == "speech" ? "Spoken lines" : k == "music" ? "Music" : "Effects") << "\n\n";
            md << (k == "speech" ? "| name | words | duration | loudness |\n" : "| name | what it is | duration | loudness |\n");
            md << "|---|---|---:|---:|\n";
            for (const auto& [name, e] : entries)
                if (e.kind == k) {
                    char lufs[32];
                    std::snprintf(lufs, sizeof lufs, "%.1f LUFS", e.lufs);
                    md << "| `" << name << "` | " << mdEscape(e.text) << " | " << e.durationMs << " ms | " << lufs << " |\n";
                }
        }
        writeText(markdown, md.str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Usage errors are thrown too, so they exit with status 1 like any other failure.
    return tool::guardedMain("np_soundindex", [&] { return run(argc, argv); });
}
