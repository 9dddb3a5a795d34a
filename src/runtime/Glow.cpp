#include "runtime/Glow.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

// Variance of a box of width w: 1 for |k| <= r, and the fraction left
// over for the two taps at r + 1.
static double boxVariance(double w) {
    int r = int(std::floor((w - 1) / 2));
    double f = (w - (2 * r + 1)) / 2, s = 0;
    for (int k = 1; k <= r; ++k) s += 2.0 * k * k;
    s += 2 * f * (r + 1) * (r + 1);
    return s / w;
}

std::vector<double> glowPassWidths(double blurPixels, int passes) {
    passes = std::clamp(passes, 1, 15);
    std::vector<double> w(size_t(passes), 1.0);
    if (!(blurPixels > 1)) return w;
    // Passes add variances: each pass gets an equal share of one box's.
    double want = boxVariance(blurPixels) / passes;
    double lo = 1, hi = blurPixels;
    for (int i = 0; i < 40; ++i) {
        double mid = (lo + hi) / 2;
        (boxVariance(mid) < want ? lo : hi) = mid;
    }
    std::fill(w.begin(), w.end(), (lo + hi) / 2);
    return w;
}

int glowReach(const std::vector<double>& widths) {
    int n = 0;
    for (double w : widths) n += int(std::ceil((w - 1) / 2 - 1e-9));
    return n;
}

namespace {

// One pass: the running sum of the whole taps plus the two fractional ends.
struct Box {
    int r;
    uint32_t f; // end weight, of 256
    uint64_t inv;
    explicit Box(double w) {
        r = int(std::floor((w - 1) / 2));
        f = uint32_t(std::lround((w - (2 * r + 1)) / 2 * 256));
        inv = (1ull << 40) / (uint64_t(2 * r + 1) * 256 + 2 * f);
    }
    uint16_t out(uint64_t sum, uint64_t ends) const {
        uint64_t v = ((sum * 256 + ends * f) * inv + (1ull << 39)) >> 40;
        return uint16_t(v > 65535 ? 65535 : v);
    }
};

} // namespace

void boxBlur(std::vector<uint16_t>& p, int w, int h, const std::vector<double>& wx, const std::vector<double>& wy) {
    std::vector<uint16_t> tmp(size_t(std::max(w, 1)));
    for (double bw : wx) {
        if (bw <= 1) continue;
        Box b(bw);
        int r = b.r;
        for (int y = 0; y < h; ++y) {
            uint16_t* row = p.data() + size_t(y) * size_t(w);
            auto in = [&](int x) -> uint32_t { return x >= 0 && x < w ? row[x] : 0u; };
            uint64_t sum = 0;
            for (int x = 0; x <= std::min(r, w - 1); ++x) sum += row[x];
            for (int x = 0; x < w; ++x) {
                tmp[size_t(x)] = b.out(sum, b.f ? in(x - r - 1) + in(x + r + 1) : 0u);
                sum += in(x + r + 1);
                sum -= in(x - r);
            }
            std::memcpy(row, tmp.data(), size_t(w) * 2);
        }
    }
    std::vector<uint16_t> out(p.size());
    std::vector<uint32_t> col(size_t(std::max(w, 1)));
    for (double bw : wy) {
        if (bw <= 1) continue;
        Box b(bw);
        int r = b.r;
        std::fill(col.begin(), col.end(), 0u);
        for (int y = 0; y <= std::min(r, h - 1); ++y) {
            const uint16_t* row = p.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x) col[size_t(x)] += row[x];
        }
        auto rowAt = [&](int y) -> const uint16_t* { return y >= 0 && y < h ? p.data() + size_t(y) * size_t(w) : nullptr; };
        for (int y = 0; y < h; ++y) {
            uint16_t* o = out.data() + size_t(y) * size_t(w);
            const uint16_t* e0 = b.f ? rowAt(y - r - 1) : nullptr;
            const uint16_t* e1 = b.f ? rowAt(y + r + 1) : nullptr;
            if (e0 || e1) {
                for (int x = 0; x < w; ++x)
                    o[x] = b.out(col[size_t(x)], uint32_t(e0 ? e0[x] : 0) + uint32_t(e1 ? e1[x] : 0));
            } else {
                for (int x = 0; x < w; ++x) o[x] = b.out(col[size_t(x)], 0);
            }
            if (const uint16_t* add = rowAt(y + r + 1))
                for (int x = 0; x < w; ++x) col[size_t(x)] += add[x];
            if (const uint16_t* sub = rowAt(y - r))
                for (int x = 0; x < w; ++x) col[size_t(x)] -= sub[x];
        }
        p.swap(out);
    }
}

static inline uint32_t premul(uint32_t rgb, uint32_t a) {
    auto ch = [&](int shift) { return ((((rgb >> shift) & 255u) * a + 127u) / 255u) << shift; };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

static inline uint32_t scale4(uint32_t x, uint32_t a) {
    uint32_t rb = (x & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((x >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

std::shared_ptr<Raster> applyGlow(const Raster& src, const GlowFilter& f, double blurPxX, double blurPxY) {
    auto wx = glowPassWidths(blurPxX, f.quality), wy = glowPassWidths(blurPxY, f.quality);
    int padX = glowReach(wx), padY = glowReach(wy);
    if (f.inner) padX = padY = 0; // an inner glow stays inside the object
    int w = src.width() + 2 * padX, h = src.height() + 2 * padY;
    auto out = std::make_shared<Raster>(w, h);
    out->ox = src.ox - padX;
    out->oy = src.oy - padY;
    if (w == 0 || h == 0) return out;

    std::vector<uint16_t> plane(size_t(w) * size_t(h), 0);
    for (int y = 0; y < src.height(); ++y) {
        const uint32_t* s = src.data() + size_t(y) * size_t(src.width());
        uint16_t* d = plane.data() + size_t(y + padY) * size_t(w) + padX;
        for (int x = 0; x < src.width(); ++x) d[x] = uint16_t((s[x] >> 24) * 257u);
    }
    boxBlur(plane, w, h, wx, wy);

    double strength = std::max(0.0, f.strength);
    uint32_t alpha = uint32_t(std::lround(std::clamp(f.alpha, 0.0, 1.0) * 255));
    uint32_t rgb = f.color & 0xFFFFFFu;
    // Glow alpha for a blurred value, through a table: strength multiplies
    // the blurred alpha, clamped, then the filter's alpha scales it.
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) {
        double b = f.inner ? 1.0 - i / 255.0 : i / 255.0;
        double g = std::min(1.0, b * strength);
        lut[i] = uint32_t(std::lround(g * alpha));
    }
    for (int y = 0; y < h; ++y) {
        uint32_t* d = out->data() + size_t(y) * size_t(w);
        const uint16_t* b = plane.data() + size_t(y) * size_t(w);
        int sy = y - padY;
        const uint32_t* s = sy >= 0 && sy < src.height() ? src.data() + size_t(sy) * size_t(src.width()) : nullptr;
        for (int x = 0; x < w; ++x) {
            int sx = x - padX;
            uint32_t c = (s && sx >= 0 && sx < src.width()) ? s[sx] : 0u;
            uint32_t ca = c >> 24;
            uint32_t g = lut[(b[x] + 128u) / 257u];
            if (f.inner) {
                g = (g * ca + 127u) / 255u; // only where the object is
                uint32_t glow = premul(rgb, g);
                d[x] = f.knockout ? glow : glow + scale4(c, 255u - g);
            } else {
                uint32_t glow = scale4(premul(rgb, g), 255u - ca); // only outside the object
                d[x] = f.knockout ? glow : c + glow;
            }
        }
    }
    return out;
}

} // namespace rt
