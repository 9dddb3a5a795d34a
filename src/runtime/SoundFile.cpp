/*
 * Tells the two formats apart by a file's leading bytes, not its extension, and unpacks 16-bit or
 * streamed sounds into one float vector. SoundCache::forPlay catches the throw of an incomplete
 * decode and plays the sound as a stream instead.
 */
#include "runtime/SoundFile.hpp"

#include <cstdio>
#include <stdexcept>

#include "runtime/Vorbis.hpp"
#include "runtime/Wav.hpp"

namespace rt {

SoundDataPtr loadSound(const std::filesystem::path& file, const std::string& name, int rate) {
    uint8_t head[64] = {};
    size_t n = 0;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    return isOggVorbis(head, n) ? loadVorbis(file, name, rate) : loadWav(file, name, rate);
}

SoundData decodeWhole(const SoundData& s) {
    SoundData out;
    out.name = s.name;
    out.kind = s.kind;
    out.rate = s.rate;
    out.channels = s.channels;
    const size_t frames = s.frames(), ch = size_t(s.channels);
    if (s.pcm16) {
        out.samples.resize(frames * ch);
        // Maps -32768 to exactly -1 and 32767 to just under 1.
        for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = float(s.pcm16[i] / 32768.0);
    } else if (s.source) {
        out.samples.resize(frames * ch);
        auto stream = s.source->open();
        size_t got = 0;
        while (stream && got < frames) {
            // A read may return less than asked; got counts frames, so after 1000 stereo frames
            // the next go in at float 2000.
            size_t k = stream->read(out.samples.data() + got * ch, frames - got);
            if (k == 0) break;
            got += k;
        }
        if (got != frames)
            throw std::runtime_error("sound \"" + s.name + "\": " + std::to_string(got) + " of its " +
                                     std::to_string(frames) + " frames decode");
    } else {
        out.samples = s.samples;
    }
    return out;
}

} // namespace rt
