#pragma once
// Ogg Vorbis sounds, the form the cooked sounds ship in. Loading checks the
// file's headers and takes its exact length; nothing is decoded until a
// playback reads it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/Sound.hpp"

namespace rt {

bool isOggVorbis(const uint8_t* bytes, size_t size); // by its first bytes

// The file mapped, as a sound decoded as it plays. One at another rate than
// `rate` is decoded whole here instead, for the audio to resample. Throws
// std::runtime_error "FILE: what is wrong".
SoundDataPtr loadVorbis(const std::filesystem::path& file, const std::string& name, int rate = 44100);

// Every frame of it, as floats; throws "WHERE: what is wrong".
SoundData decodeVorbis(const uint8_t* bytes, size_t size, const std::string& name, const std::string& where);

} // namespace rt
