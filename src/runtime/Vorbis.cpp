/*
 * Plays Ogg Vorbis from bytes in memory through vorbisfile. The callbacks let the library read and
 * seek in a Bytes cursor, and Decoder opens it, checks the headers and hands out interleaved
 * floats. loadVorbis maps the file and, when the rate fits, returns a sound whose VorbisSource
 * opens a new VorbisStream for each playback; at another rate it decodes everything through
 * decodeVorbis. The mapping is shared, so it lives as long as a source or stream still reads from
 * it.
 */
#include "runtime/Vorbis.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "runtime/MappedFile.hpp"

namespace rt {

namespace {

[[noreturn]] void bad(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// Hands over whole elements only, as fread does: for size 4, n 10 and 18 bytes left it copies 16
// bytes and returns 4. At the end it returns 0, which the library takes as end of file.
size_t readCb(void* to, size_t size, size_t n, void* user) {
    auto* b = static_cast<Bytes*>(user);
    size_t k = size ? std::min(size * n, b->size - b->pos) / size * size : 0;
    std::memcpy(to, b->data + b->pos, k);
    b->pos += k;
    return size ? k / size : 0;
}

// Moves the cursor only if the target lies within the data; the very end is allowed, since the
// library seeks there to find the length. With 100 bytes, SEEK_END and -30 give 70.
int seekCb(void* user, ogg_int64_t off, int whence) {
    auto* b = static_cast<Bytes*>(user);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(b->pos) : int64_t(b->size);
    int64_t p = base + off;
    if (p < 0 || p > int64_t(b->size)) return -1;
    b->pos = size_t(p);
    return 0;
}

long tellCb(void* user) { return long(static_cast<Bytes*>(user)->pos); }

// No close callback: the bytes belong to the caller, so ov_clear must not release them.
const ov_callbacks kCallbacks{readCb, seekCb, nullptr, tellCb};

bool looksVorbis(const uint8_t* d, size_t size);

// An open decoder over bytes that outlive it.
class Decoder {
public:
    Decoder(const uint8_t* data, size_t size, const std::string& where) : bytes_{data, size} {
        int r = ov_open_callbacks(&bytes_, &vf_, nullptr, 0, kCallbacks);
        if (r == OV_ENOTVORBIS && looksVorbis(data, size)) r = OV_EBADHEADER; // it starts as one
        if (r != 0)
            bad(where, r == OV_ENOTVORBIS ? "not an Ogg Vorbis file"
                       : r == OV_EVERSION ? "a Vorbis version this game cannot play"
                                          : "damaged Ogg Vorbis headers (truncated?)");
        open_ = true;
        try {
            check(where);
        } catch (...) {
            ov_clear(&vf_); // a throwing constructor runs no destructor
            throw;
        }
    }
    ~Decoder() {
        if (open_) ov_clear(&vf_);
    }
    // vf_ holds a pointer to bytes_ inside this object, so a Decoder must stay where it was built.
    // Deleting the copies rules out moves as well.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    size_t frames() const { return frames_; }

    // Interleaved; 0 at the end or where the data cannot be decoded.
    size_t read(float* out, size_t frames) {
        size_t got = 0;
        while (got < frames) {
            float** pcm = nullptr;
            int section = 0;
            // The library may give fewer frames than asked, hence the loop. pcm points at its own
            // buffers, one per channel, which the next call may overwrite.
            long n = ov_read_float(&vf_, &pcm, int(std::min<size_t>(frames - got, 4096)), &section);
            if (n == OV_HOLE) continue; // a gap in the pages: decoding resumes after it
            if (n <= 0) break;
            // Interleaves the channels: in stereo, with got = 100, i = 2 and c = 1, the sample
            // goes to out[205].
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels_; ++c) out[(got + size_t(i)) * size_t(channels_) + size_t(c)] = pcm[c][i];
            got += size_t(n);
        }
        return got;
    }
    bool seek(size_t frame) { return ov_pcm_seek(&vf_, ogg_int64_t(frame)) == 0; }

private:
    // Runs once on the open decoder and fills the fields the accessors return. One stream only,
    // because each chained stream could bring its own rate and channel count. The rate is tested
    // before the length, which is divided by it in the message; at 44100 Hz the limit is 158760000
    // frames.
    void check(const std::string& where) {
        if (ov_streams(&vf_) != 1) bad(where, std::to_string(ov_streams(&vf_)) + " chained streams; one is played");
        const vorbis_info* vi = ov_info(&vf_, -1);
        channels_ = vi ? vi->channels : 0;
        rate_ = vi ? int(vi->rate) : 0;
        if (channels_ != 1 && channels_ != 2)
            bad(where, std::to_string(channels_) + " channels; only mono and stereo are played");
        if (rate_ < 1000 || rate_ > 768000) bad(where, "implausible sample rate " + std::to_string(rate_));
        ogg_int64_t total = ov_pcm_total(&vf_, -1);
        if (total < 0) bad(where, "no length in its last page (truncated?)");
        // A damaged last page can claim any length; no sound here lasts an hour.
        if (total > ogg_int64_t(3600) * rate_) bad(where, "its last page claims " + std::to_string(total / rate_) + " s (damaged?)");
        frames_ = size_t(total);
    }

    Bytes bytes_;
    OggVorbis_File vf_{};
    bool open_ = false;
    int channels_ = 0, rate_ = 0;
    size_t frames_ = 0;
};

class VorbisStream : public SoundStream {
public:
    VorbisStream(std::shared_ptr<const MappedFile> file, const std::string& where)
        : file_(std::move(file)), dec_(file_->data(), file_->size(), where) {}
    size_t read(float* out, size_t frames) override { return dec_.read(out, frames); }
    bool seek(size_t frame) override { return dec_.seek(frame); }

private:
    // Must stay declared before dec_: it is then set first, as dec_ is built from its bytes, and
    // destroyed last.
    std::shared_ptr<const MappedFile> file_;
    Decoder dec_;
};

class VorbisSource : public SoundSource {
public:
    VorbisSource(std::shared_ptr<const MappedFile> file, std::string where)
        : file_(std::move(file)), where_(std::move(where)) {}
    // Each call builds a decoder with its own position, so playbacks of one sound do not disturb
    // each other.
    std::unique_ptr<SoundStream> open() const override {
        try {
            return std::make_unique<VorbisStream>(file_, where_);
        } catch (const std::exception&) {
            return nullptr; // it opened at load; a playback that cannot plays silence
        }
    }

private:
    std::shared_ptr<const MappedFile> file_;
    std::string where_;
};

// The first page's first packet is the identification header.
bool looksVorbis(const uint8_t* d, size_t size) {
    // The page header takes 27 bytes and its one-entry segment table 1, so the packet starts at
    // byte 28 with its type, 1, and "vorbis" ends at byte 34: 35 bytes in all.
    return size >= 35 && std::memcmp(d, "OggS", 4) == 0 && d[28] == 1 && std::memcmp(d + 29, "vorbis", 6) == 0;
}

} // namespace

bool isOggVorbis(const uint8_t* d, size_t size) { return looksVorbis(d, size); }

// Keeps the file's own rate. A count short of the stated length throws, so no sound comes back
// with a silent tail.
SoundData decodeVorbis(const uint8_t* bytes, size_t size, const std::string& name, const std::string& where) {
    Decoder dec(bytes, size, where);
    SoundData s;
    s.name = name;
    s.rate = dec.rate();
    s.channels = dec.channels();
    s.samples.resize(dec.frames() * size_t(dec.channels()));
    size_t got = dec.read(s.samples.data(), dec.frames());
    if (got != dec.frames())
        bad(where, "damaged Vorbis data: " + std::to_string(got) + " of its " + std::to_string(dec.frames()) +
                       " frames decode");
    return s;
}

SoundDataPtr loadVorbis(const std::filesystem::path& file, const std::string& name, int rate) {
    auto map = std::make_shared<const MappedFile>(file);
    const std::string where = file.string();
    if (!isOggVorbis(map->data(), map->size())) bad(where, "not an Ogg Vorbis file");
    Decoder dec(map->data(), map->size(), where);
    if (dec.rate() != rate)
        return std::make_shared<SoundData>(decodeVorbis(map->data(), map->size(), name, where));
    auto s = std::make_shared<SoundData>();
    s->name = name;
    s->rate = dec.rate();
    s->channels = dec.channels();
    s->frameCount = dec.frames();
    // The source shares the mapping, which therefore outlasts this function; samples stays empty.
    s->source = std::make_shared<VorbisSource>(map, where);
    return s;
}

} // namespace rt
