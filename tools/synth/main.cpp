// The synthesizer: renders a score (assets/music/*.score) into a WAV.
//
//   np_synth SCORE --out FILE.wav [--manifest FILE]
//
// The manifest line (NAME TAB KIND TAB TITLE) tells the sound index what the
// sound is; NAME is the score's file name without its extension.
#include <fstream>
#include <stdexcept>

#include "Score.hpp"
#include "Synth.hpp"
#include "Tool.hpp"
#include "Wav.hpp"

int main(int argc, char** argv)
{
    return tool::guardedMain("np_synth", [&] {
        std::filesystem::path score, out, manifest;
        tool::parseArgs(argc, argv,
                        {{"--out", [&](const std::string& v) { out = v; }},
                         {"--manifest", [&](const std::string& v) { manifest = v; }}},
                        [&](const std::string& a) { score = a; });
        if (score.empty() || out.empty())
            throw std::runtime_error("usage: np_synth SCORE --out FILE.wav [--manifest FILE]");
        synth::Song song = synth::readScore(score);
        audio::Buffer b = synth::render(song);
        if (out.has_parent_path())
            std::filesystem::create_directories(out.parent_path());
        audio::writeWav16(out, b);
        if (!manifest.empty()) {
            std::ofstream m(manifest, std::ios::trunc);
            m << score.stem().string() << '\t' << song.kind << '\t' << (song.title.empty() ? song.kind : song.title) << '\n';
            if (!m)
                throw std::runtime_error(manifest.string() + ": cannot write");
        }
        return 0;
    });
}
