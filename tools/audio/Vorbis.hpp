#pragma once
// Ogg Vorbis files, the form the game's sounds ship in: the cooked PCM is
// encoded once at build time and read back to measure what the game hears.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "Wav.hpp"

namespace audio {

// VBR at `quality` (-0.1 to 1; 0.4 is about 80 kb/s for stereo music). The
// stream decodes to exactly the buffer's frames: the last page's position
// marks where the padding of the final block begins. A `loop` is coded with
// its own end before its start and its start after its end, cut off again
// by the page positions, so that both edges are coded as the middle of the
// music and the seam stays as smooth as in the buffer. The same input makes
// the same bytes.
std::vector<std::uint8_t> encodeVorbis(const Buffer& b, float quality, bool loop = false);

// Every frame of an Ogg Vorbis file, as floats. Throws std::runtime_error
// naming the file and what is wrong.
Buffer decodeVorbis(const std::vector<std::uint8_t>& bytes, const std::string& where);
Buffer readVorbis(const std::filesystem::path& file);

// Writes through a temporary file and a rename, like writeWav16.
void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

} // namespace audio
