#pragma once
// Cached images of drawn things and the blitter that composites them.
// Pixels are premultiplied ARGB in native order (0xAARRGGBB), the layout
// Cairo's ARGB32 and SDL's ARGB8888 share.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

// A rectangle of whole output pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    long long area() const { return empty() ? 0 : (long long)w * h; }
    PixelRect intersected(const PixelRect& o) const {
        int l = x > o.x ? x : o.x, t = y > o.y ? y : o.y;
        int r = right() < o.right() ? right() : o.right(), b = bottom() < o.bottom() ? bottom() : o.bottom();
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    PixelRect united(const PixelRect& o) const;
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    bool contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    bool operator==(const PixelRect&) const = default;
};

// x * a / 255 on all four channels of a pixel, rounded.
inline uint32_t scale4(uint32_t x, uint32_t a) {
    uint32_t rb = (x & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((x >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

class Raster {
public:
    Raster(int w, int h); // cleared to transparent
    int width() const { return w_; }
    int height() const { return h_; }
    // The pixels, row after row; none once packed (see pack()).
    uint32_t* data() { return px_.data(); }
    const uint32_t* data() const { return px_.data(); }
    uint32_t at(int x, int y) const { return packed() ? packedAt(x, y) : px_[size_t(y) * size_t(w_) + size_t(x)]; }
    size_t bytes() const {
        return px_.size() * 4 + spans_.size() * sizeof(Span) + rows_.size() * 4 + runs_.size() * sizeof(Run) +
               runRows_.size() * 4 + literal_.size() * 4;
    }

    // Where pixel (0,0) sits relative to the owner's snapped origin.
    int ox = 0, oy = 0;

    // Call once the pixels are final: splits each row into runs so that a
    // blit skips transparent runs and copies opaque ones.
    void seal();
    // Seals a raster resampled (bilinearly) from `base`, whose spans are
    // known: raster pixel (x, y) was sampled at base pixel
    // ((x + ox + 0.5) * kx - base.ox - 0.5, likewise y). The spans are
    // derived from the base's with a margin, so the pixels need not be
    // read: nothing drawn lies outside them, and only a run opaque in every
    // base row and column a sample reads is copied.
    void sealResampled(const Raster& base, double kx, double ky);
    bool sealed() const { return !rows_.empty() || h_ == 0; }
    // After seal(): keeps each row as long runs of one pixel value and the
    // pixels between them, when that takes at most half the bytes. Flat art
    // packs well (a backdrop, a veil, a gradient running down, a shape's
    // inside: each row a few runs and its edges' pixels) and its runs blit
    // as fills. False when it stays as it was.
    bool pack();
    bool packed() const { return !runRows_.empty(); }
    // The pixels row after row, packed or not.
    void unpackInto(std::vector<uint32_t>& out) const;
    bool fullyOpaque() const { return opaque_; }
    bool blank() const { return spans_.empty(); }
    // True when every pixel of [x0, x1) x [y0, y1) (raster pixels) is opaque.
    bool opaqueOver(int x0, int x1, int y0, int y1) const;

    struct Span {
        uint16_t x, len;
        uint8_t opaque; // every pixel of the run has alpha 255
    };
    const Span* rowBegin(int y) const { return spans_.data() + rows_[size_t(y)]; }
    const Span* rowEnd(int y) const { return spans_.data() + rows_[size_t(y) + 1]; }

    // A packed row's pieces: [x, x + len) all v, or (lit) its pixels from
    // literal(lit); what no piece covers is clear.
    struct Run {
        uint16_t x, len;
        uint32_t v;
        uint32_t lit; // NO_LITERAL for a run of v
    };
    static constexpr uint32_t NO_LITERAL = 0xFFFFFFFFu;
    const uint32_t* literal(uint32_t at) const { return literal_.data() + at; }
    const Run* runBegin(int y) const { return runs_.data() + runRows_[size_t(y)]; }
    const Run* runEnd(int y) const { return runs_.data() + runRows_[size_t(y) + 1]; }

private:
    int w_, h_;
    std::vector<uint32_t> px_;
    std::vector<uint32_t> runRows_; // packed: h+1 offsets into runs_
    std::vector<Run> runs_;
    std::vector<uint32_t> literal_; // the pixels of the pieces that are not runs
    uint32_t packedAt(int x, int y) const;
    std::vector<uint32_t> rows_; // h+1 offsets into spans_
    std::vector<Span> spans_;
    std::vector<uint16_t> solidA_, solidB_; // each row's longest opaque run
    bool opaque_ = false;
};

// Draws r with its pixel (0,0) at (dx, dy) over dst, inside clip only,
// scaled by alpha (0..255). Source over, premultiplied.
void blit(uint32_t* dst, int dstStride, const PixelRect& clip, const Raster& r, int dx, int dy, unsigned alpha);
void fillRect(uint32_t* dst, int dstStride, const PixelRect& r, uint32_t argb);

} // namespace rt
