#include "Vorbis.hpp"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace audio {

namespace {

// One encoding. A loop is coded with `lead` frames of its end before its
// start and `tail` frames of its start after its end; the page positions
// count from the loop's first frame, so the decoder drops both again. It
// drops a lead only within the first page and only from the samples of that
// page's last packet, so the first audio page ends after the packet that
// gives the first samples, and the lead must fit in them: otherwise this
// returns nothing.
std::vector<std::uint8_t> encodeOnce(const Buffer& b, float quality, std::size_t lead, std::size_t tail)
{
    const std::size_t frames = b.frames(), ch = std::size_t(b.channels);
    const std::size_t total = lead + frames + tail;
    auto sample = [&](std::size_t i, std::size_t c) { // i counts from the lead's first frame
        return b.samples[((i + frames - lead % frames) % frames) * ch + c];
    };

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, b.channels, b.rate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("encodeVorbis: the encoder takes no " + std::to_string(b.rate) + " Hz at quality " +
                                 std::to_string(quality));
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1); // a fixed serial: the same sound cooks to the same bytes

    std::vector<std::uint8_t> out;
    ogg_page og;
    auto put = [&] {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet id, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &id, &comment, &code);
    ogg_stream_packetin(&os, &id);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og)) // the first audio page starts a page of its own
        put();

    constexpr std::size_t kStep = 1024;
    bool ended = false, failed = false, first = true;
    for (std::size_t at = 0; !ended && !failed;) {
        const std::size_t n = std::min(kStep, total - at);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t c = 0; c < ch; ++c)
                    buf[c][i] = sample(at + i, c);
        }
        vorbis_analysis_wrote(&vd, int(n)); // 0 marks the end
        at += n;
        while (!ended && !failed && vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (!ended && !failed && vorbis_bitrate_flushpacket(&vd, &op)) {
                const ogg_int64_t raw = op.granulepos;
                bool flush = false;
                if (first && raw > 0) { // the first packet that gives samples
                    first = false;
                    failed = raw < ogg_int64_t(lead);
                    flush = true;
                }
                if (raw >= ogg_int64_t(lead + frames)) {
                    op.e_o_s = 1;
                    ended = true;
                }
                if (raw >= 0)
                    op.granulepos = std::min<ogg_int64_t>(raw - ogg_int64_t(lead), ogg_int64_t(frames));
                ogg_stream_packetin(&os, &op);
                if (flush)
                    while (ogg_stream_flush(&os, &og))
                        put();
                while (ogg_stream_pageout(&os, &og))
                    put();
            }
        }
        if (n == 0)
            break;
    }
    while (ogg_stream_flush(&os, &og))
        put();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (failed)
        out.clear();
    return out;
}

} // namespace

std::vector<std::uint8_t> encodeVorbis(const Buffer& b, float quality, bool loop)
{
    if (b.channels < 1 || b.channels > 2)
        throw std::runtime_error("encodeVorbis: only mono and stereo");
    if (!loop || b.frames() == 0)
        return encodeOnce(b, quality, 0, 0);
    // Before the start, what the first packet gives (the encoder opens with
    // short blocks: 128 frames); after the end, two long blocks (the end is
    // cut anywhere within the last packet).
    const std::size_t tail = std::min<std::size_t>(4096, b.frames());
    for (std::size_t lead : {std::size_t(128), std::size_t(0)}) {
        auto bytes = encodeOnce(b, quality, std::min(lead, b.frames()), tail);
        if (!bytes.empty())
            return bytes;
    }
    throw std::runtime_error("encodeVorbis: the loop cannot be coded");
}

namespace {

struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t pos = 0;
};

std::size_t readCb(void* to, std::size_t size, std::size_t n, void* user)
{
    auto* r = static_cast<Reader*>(user);
    std::size_t k = std::min(size * n, r->bytes->size() - r->pos);
    std::memcpy(to, r->bytes->data() + r->pos, k);
    r->pos += k;
    return size ? k / size : 0;
}

int seekCb(void* user, ogg_int64_t off, int whence)
{
    auto* r = static_cast<Reader*>(user);
    long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (long long)r->pos : (long long)r->bytes->size();
    long long p = base + off;
    if (p < 0 || p > (long long)r->bytes->size())
        return -1;
    r->pos = std::size_t(p);
    return 0;
}

long tellCb(void* user) { return long(static_cast<Reader*>(user)->pos); }

} // namespace

Buffer decodeVorbis(const std::vector<std::uint8_t>& bytes, const std::string& where)
{
    Reader r{&bytes};
    OggVorbis_File vf;
    if (ov_open_callbacks(&r, &vf, nullptr, 0, ov_callbacks{readCb, seekCb, nullptr, tellCb}) != 0)
        throw std::runtime_error(where + ": not an Ogg Vorbis file");
    const vorbis_info* vi = ov_info(&vf, -1);
    Buffer b;
    b.rate = int(vi->rate);
    b.channels = vi->channels;
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0)
        b.samples.reserve(std::size_t(total) * std::size_t(b.channels));
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0)
            break;
        if (n < 0) {
            ov_clear(&vf);
            throw std::runtime_error(where + ": damaged Vorbis data after " + std::to_string(b.frames()) + " frames");
        }
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < b.channels; ++c)
                b.samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    return b;
}

Buffer readVorbis(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot open");
    std::vector<std::uint8_t> d{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return decodeVorbis(d, file.string());
}

void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    auto tmp = file;
    tmp += ".part";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        if (!o)
            throw std::runtime_error(tmp.string() + ": cannot write");
        o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!o)
            throw std::runtime_error(tmp.string() + ": write failed");
    }
    std::filesystem::rename(tmp, file);
}

} // namespace audio
