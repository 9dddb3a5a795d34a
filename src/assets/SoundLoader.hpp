#pragma once
// Registers the cooked sounds of an asset folder into the audio: every row
// of <assets>/sounds/index.tsv (name, file, duration in ms, kind): Ogg
// Vorbis files are checked and measured here and decoded as they play, WAV
// files are mapped or decoded. Without an index, every NAME.ogg and NAME.wav
// there is registered as NAME.
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Sound.hpp"

namespace assets {

struct SoundEntry {
    std::string name;
    std::string file; // relative to the sounds folder
    double durationMs = 0;
    std::string kind; // speech, music or effect
    int line = 0;     // in the index
};

// Throws std::runtime_error listing every bad line as FILE:LINE: what.
std::vector<SoundEntry> readSoundIndex(const std::filesystem::path& index);

// Returns how many sounds were registered. Throws std::runtime_error
// naming each missing, damaged or mismatched file; then nothing is added.
size_t loadSounds(rt::Audio& audio, const std::filesystem::path& assetDir);

} // namespace assets
