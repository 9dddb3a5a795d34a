/*
 * Reads WAV files into interleaved float samples and writes such samples back as 16-bit PCM. Both
 * readers load the whole file and pass it to parse, which checks the header and locates the sample
 * bytes; probeWav stops there, while readWav goes on to decode them. Because they share parse,
 * both accept the same files and agree on the frame count. Failures are thrown with the file's
 * name in front.
 */
#include "Wav.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace audio {
namespace {

std::runtime_error bad(const std::filesystem::path& file, const std::string& what)
{
    return std::runtime_error(file.string() + ": " + what);
}

// Built byte by byte, so the host's byte order does not matter: 44 AC 00 00 (hex) is 44100. The
// top byte is widened to unsigned first, because shifting it by 24 as an int could reach the sign
// bit.
std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// dataOffset and dataBytes refer to the whole file's bytes, so that vector must be kept until the
// samples are decoded.
struct Parsed {
    WavInfo info;
    int format = 0;            // 1 integer PCM, 3 float
    std::size_t dataOffset = 0;
    std::size_t dataBytes = 0;
};

std::vector<unsigned char> slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw bad(file, "cannot open");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks the chunks after the 12-byte RIFF header and skips those it does not know. The walk ends
// at the first data chunk, so fmt has to come before it.
Parsed parse(const std::filesystem::path& file, const std::vector<unsigned char>& d)
{
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
        throw bad(file, "not a RIFF/WAVE file");
    Parsed p;
    bool haveFmt = false, haveData = false;
    std::size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const unsigned char* c = d.data() + pos;
        std::size_t size = le32(c + 4);
        std::size_t body = pos + 8;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > d.size())
                throw bad(file, "fmt chunk too short");
            p.format = le16(d.data() + body);
            p.info.channels = le16(d.data() + body + 2);
            p.info.rate = int(le32(d.data() + body + 4));
            p.info.bits = le16(d.data() + body + 14);
            if (p.format == 0xFFFE && size >= 40) // extensible: the sub-format's first two bytes
                p.format = le16(d.data() + body + 24);
            haveFmt = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            // Some writers leave the size at 0 or too large when they stream; take what is there.
            std::size_t avail = d.size() - body;
            p.dataOffset = body;
            p.dataBytes = (size == 0 || size > avail) ? avail : size;
            haveData = true;
            break;
        }
        // Chunks are padded to an even length: one at 12 with 5 bytes of body is followed by the
        // next at 26.
        pos = body + size + (size & 1);
    }
    if (!haveFmt)
        throw bad(file, "no fmt chunk");
    if (!haveData)
        throw bad(file, "no data chunk");
    if (p.info.channels < 1 || p.info.channels > 8)
        throw bad(file, "unsupported channel count " + std::to_string(p.info.channels));
    if (p.info.rate < 1000 || p.info.rate > 384000)
        throw bad(file, "unsupported sample rate " + std::to_string(p.info.rate));
    bool ok = (p.format == 1 && (p.info.bits == 8 || p.info.bits == 16 || p.info.bits == 24 || p.info.bits == 32)) ||
              (p.format == 3 && p.info.bits == 32);
    if (!ok)
        throw bad(file, "unsupported sample format " + std::to_string(p.format) + " with " +
                            std::to_string(p.info.bits) + " bits");
    std::size_t frameBytes = std::size_t(p.info.channels) * (p.info.bits / 8);
    // Bytes that do not fill a whole frame at the end are dropped: 10 bytes of 16-bit stereo make
    // 2 frames. This also keeps readWav within the data.
    p.info.frames = p.dataBytes / frameBytes;
    return p;
}

} // namespace

WavInfo probeWav(const std::filesystem::path& file)
{
    // A header and the chunk list are all we need, but WAVs here are small.
    auto d = slurp(file);
    return parse(file, d).info;
}

Buffer readWav(const std::filesystem::path& file)
{
    auto d = slurp(file);
    Parsed p = parse(file, d);
    Buffer b;
    b.rate = p.info.rate;
    b.channels = p.info.channels;
    std::size_t n = std::size_t(p.info.frames) * p.info.channels;
    b.samples.resize(n);
    const unsigned char* s = d.data() + p.dataOffset;
    for (std::size_t i = 0; i < n; ++i) {
        switch (p.info.bits) {
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 about 0.992.
        case 8: b.samples[i] = (int(s[i]) - 128) / 128.0f; break;
        case 16: b.samples[i] = std::int16_t(le16(s + 2 * i)) / 32768.0f; break;
        case 24: {
            const unsigned char* q = s + 3 * i;
            std::int32_t v = q[0] | q[1] << 8 | q[2] << 16;
            // Bit 23 is the sign; subtracting 2^24 extends it, so FFFFFF (hex) becomes -1.
            if (v & 0x800000)
                v -= 0x1000000;
            b.samples[i] = v / 8388608.0f;
            break;
        }
        case 32:
            if (p.format == 3) {
                float f;
                std::uint32_t u = le32(s + 4 * i);
                // Copies the bit pattern unchanged. Float samples are not clamped, so they may lie
                // beyond +-1.
                std::memcpy(&f, &u, 4);
                b.samples[i] = f;
            } else {
                // Divides as double, since a float cannot hold every 32-bit integer exactly.
                b.samples[i] = float(std::int32_t(le32(s + 4 * i)) / 2147483648.0);
            }
            break;
        }
    }
    return b;
}

void writeWav16(const std::filesystem::path& file, const Buffer& b)
{
    std::vector<unsigned char> out;
    std::uint32_t dataBytes = std::uint32_t(b.samples.size() * 2);
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF); };
    auto put16 = [&](std::uint16_t v) { out.push_back(v & 0xFF); out.push_back(v >> 8); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(t[i])); };
    tag("RIFF");
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the
    // data header, then the samples.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(std::uint16_t(b.channels));
    put32(std::uint32_t(b.rate));
    put32(std::uint32_t(b.rate * b.channels * 2));
    put16(std::uint16_t(b.channels * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    for (float f : b.samples) {
        // Samples beyond full scale are clamped, as they would wrap to the opposite sign in 16
        // bits. The scale is 32767 here but 32768 in readWav, so a written 1.0 reads back as
        // 32767/32768.
        double v = std::lround(double(f) * 32767.0);
        if (v > 32767) v = 32767;
        if (v < -32767) v = -32767;
        put16(std::uint16_t(std::int16_t(v)));
    }
    // Written beside the target and renamed at the end, so a failed write leaves an existing file
    // as it was. The inner block closes the stream, flushing its buffer, before the rename.
    auto tmp = file;
    tmp += ".part";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        if (!o)
            throw bad(tmp, "cannot write");
        o.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
        if (!o)
            throw bad(tmp, "write failed");
    }
    std::filesystem::rename(tmp, file);
}

} // namespace audio
