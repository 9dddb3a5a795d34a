// Builds the sound index the asset loader registers sounds from, and the
// human-readable list of every sound in docs/, from the cookers' manifests
// and the cooked files themselves (so the durations are measured, not typed).
//
//   np_soundindex --sounds DIR --out index.tsv [--markdown FILE] MANIFEST...
//
// A manifest line is NAME TAB KIND TAB TEXT, where KIND is speech, music or
// effect and TEXT is the spoken words or what the sound is.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Dsp.hpp"
#include "Tool.hpp"
#include "Wav.hpp"

namespace {

struct Entry {
    std::string name, kind, text, source;
    long durationMs = 0;
    double lufs = 0;
};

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

int run(int argc, char** argv)
{
    std::string soundsDir, out, markdown;
    std::vector<std::string> manifests;
    tool::parseArgs(argc, argv,
                    {{"--sounds", [&](const std::string& v) { soundsDir = v; }},
                     {"--out", [&](const std::string& v) { out = v; }},
                     {"--markdown", [&](const std::string& v) { markdown = v; }}},
                    [&](const std::string& a) { manifests.push_back(a); });
    if (soundsDir.empty() || out.empty() || manifests.empty())
        throw std::runtime_error("usage: np_soundindex --sounds DIR --out index.tsv [--markdown FILE] MANIFEST...");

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
            Entry e{cols[0], cols[1], cols[2], where, 0, 0};
            auto info = audio::probeWav(soundsDir + "/" + e.name + ".wav");
            e.durationMs = std::lround(double(info.frames) * 1000.0 / info.rate);
            if (!markdown.empty())
                e.lufs = audio::integratedLufs(audio::readWav(soundsDir + "/" + e.name + ".wav"));
            entries[e.name] = e;
        }
    }

    std::ostringstream idx;
    idx << "# name\tfile\tduration_ms\tkind\n";
    for (const auto& [name, e] : entries)
        idx << name << '\t' << name << ".wav\t" << e.durationMs << '\t' << e.kind << '\n';
    writeText(out, idx.str());

    if (!markdown.empty()) {
        std::ostringstream md;
        md << "# Sounds\n\n"
              "Every sound the game plays. Generated from the cooked files by the build\n"
              "target `np_sounds_doc`; a test checks that it agrees with the cooked sounds\n"
              "and the speech table, so regenerate it after changing either.\n\n"
              "Sources: spoken lines in `assets/speech/lines.tsv` (rendered by\n"
              "`tools/speech`), music and effects as scores in `assets/music/` (rendered by\n"
              "`tools/synth`). Everything is cooked to 44100 Hz 16-bit WAV in the asset\n"
              "folder's `sounds/`, with `sounds/index.tsv` for the asset loader: one row per\n"
              "sound, sorted by name, with name, file, duration in ms and kind (speech, music\n"
              "or effect) separated by tabs; a line starting with `#` is a comment. Music is\n"
              "stereo and loops seamlessly; speech and effects are mono. Loudness is the\n"
              "integrated loudness of the cooked file (K-weighted, gated, in LUFS); the\n"
              "speech cooker brings every spoken line to the same loudness, and the music\n"
              "dips 6 dB while a line is spoken (`docs/sound.md`).\n";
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
    return tool::guardedMain("np_soundindex", [&] { return run(argc, argv); });
}
