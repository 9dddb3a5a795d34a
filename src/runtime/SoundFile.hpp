#pragma once
// Sound files by what they hold (Ogg Vorbis or WAV), and sounds decoded
// whole whatever form they are held in.
#include <filesystem>
#include <string>

#include "runtime/Sound.hpp"

namespace rt {

// Throws std::runtime_error "FILE: what is wrong".
SoundDataPtr loadSound(const std::filesystem::path& file, const std::string& name, int rate = 44100);

// Every frame as floats, with the sound's name, kind, rate and channels.
// Throws std::runtime_error naming the sound when it cannot be decoded.
SoundData decodeWhole(const SoundData& s);

} // namespace rt
