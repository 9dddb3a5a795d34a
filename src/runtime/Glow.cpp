/*
 * Draws a glow around or inside a picture from its alpha alone. applyGlow spreads the alpha into a
 * 16-bit plane, padded for an outer glow, blurs it with repeated box passes, turns each blurred
 * value into a glow alpha through a table, and combines the coloured result with the source
 * pixels. The pass widths are worked out first, because both the padding and the blur depend on
 * them. Horizontal blurring reuses the vertical code on a transposed plane.
 */
#include "runtime/Glow.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {

// Variance of a box of width w: 1 for |k| <= r, and the fraction left
// over for the two taps at r + 1.
static double boxVariance(double w) {
    // For w 4, r is 1 and f is 0.5: the sum is 2 + 4 = 6, and the variance 6 / 4 = 1.5.
    int r = int(std::floor((w - 1) / 2));
    double f = (w - (2 * r + 1)) / 2, s = 0;
    for (int k = 1; k <= r; ++k) s += 2.0 * k * k;
    s += 2 * f * (r + 1) * (r + 1);
    return s / w;
}

std::vector<double> glowPassWidths(double blurPixels, int passes) {
    passes = std::clamp(passes, 1, 15);
    std::vector<double> w(size_t(passes), 1.0);
    // Written as a negation so that NaN also ends here; width 1 means no blur.
    if (!(blurPixels > 1)) return w;
    // Passes add variances: each pass gets an equal share of one box's.
    double want = boxVariance(blurPixels) / passes;
    // Variance grows with width, so halving the range closes in on the wanted one. Width 1 has
    // variance 0 and the full blur has at least the share sought, so the answer lies between them.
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
    // A width of 3 reaches 1 pixel and a width of 4 reaches 2, as its fractional end taps count.
    // The small subtraction keeps a bisected width that lands a hair above an odd number from
    // adding a pixel.
    for (double w : widths) n += int(std::ceil((w - 1) / 2 - 1e-9));
    return n;
}

namespace {

// One pass: the running sum of the whole taps plus the two fractional ends.
struct Box {
    int r;
    float f;   // weight of each end tap
    float inv; // 1 / the box's width
    explicit Box(double w) {
        r = int(std::floor((w - 1) / 2));
        f = float((w - (2 * r + 1)) / 2);
        inv = float(1 / w);
    }
    uint16_t out(uint32_t sum, uint32_t ends) const {
        // Adding 0.5 before the cast rounds to nearest; the cap keeps float error from wrapping
        // past 16 bits.
        int v = int((float(int(sum)) + float(int(ends)) * f) * inv + 0.5f);
        return uint16_t(v < 65535 ? v : 65535);
    }
};

} // namespace

namespace {

// Vertical passes over a w x h plane: a running sum per column, so every
// step is the same operation across a whole row.
void verticalPasses(std::vector<uint16_t>& p, int w, int h, const std::vector<double>& widths) {
    std::vector<uint16_t> out(p.size());
    std::vector<uint32_t> col(size_t(std::max(w, 1)));
    // Stands in for rows above and below the plane, so everything outside counts as transparent
    // and the loops need no edge cases.
    std::vector<uint16_t> zero(size_t(std::max(w, 1)), 0);
    for (double bw : widths) {
        if (bw <= 1) continue;
        Box b(bw);
        int r = b.r;
        std::fill(col.begin(), col.end(), 0u);
        auto rowAt = [&](int y) -> const uint16_t* {
            return y >= 0 && y < h ? p.data() + size_t(y) * size_t(w) : zero.data();
        };
        // Before row y is written, col holds the sum of rows y - r to y + r. For row 0 that is
        // rows 0 to r, since the ones above are zero.
        for (int y = 0; y <= std::min(r, h - 1); ++y) {
            const uint16_t* row = rowAt(y);
            for (int x = 0; x < w; ++x) col[size_t(x)] += row[x];
        }
        uint32_t* __restrict c = col.data();
        for (int y = 0; y < h; ++y) {
            uint16_t* __restrict o = out.data() + size_t(y) * size_t(w);
            const uint16_t* __restrict e0 = rowAt(y - r - 1);
            const uint16_t* __restrict e1 = rowAt(y + r + 1);
            const uint16_t* __restrict sub = rowAt(y - r);
            int x = 0;
#if defined(__SSE2__)
            // Eight columns a step, the same arithmetic as Box::out.
            const __m128 f = _mm_set1_ps(b.f), inv = _mm_set1_ps(b.inv), half = _mm_set1_ps(0.5f),
                         top = _mm_set1_ps(65535.f);
            // SSE2 packs 32-bit values to 16 bits with signed saturation only, so values are
            // shifted down by 32768 and the top bit is flipped back afterwards: 40000 packs as
            // 7232 and returns as 40000.
            const __m128i z = _mm_setzero_si128(), bias = _mm_set1_epi32(32768), flip = _mm_set1_epi16(-32768);
            for (; x + 8 <= w; x += 8) {
                __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e0 + x));
                __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e1 + x));
                __m128i sb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sub + x));
                __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + x));
                __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + x + 4));
                __m128i endsLo = _mm_add_epi32(_mm_unpacklo_epi16(a0, z), _mm_unpacklo_epi16(a1, z));
                __m128i endsHi = _mm_add_epi32(_mm_unpackhi_epi16(a0, z), _mm_unpackhi_epi16(a1, z));
                auto value = [&](__m128i sum, __m128i ends) {
                    __m128 v = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(sum), _mm_mul_ps(_mm_cvtepi32_ps(ends), f)), inv), half);
                    return _mm_sub_epi32(_mm_cvttps_epi32(_mm_min_ps(v, top)), bias);
                };
                __m128i packed = _mm_xor_si128(_mm_packs_epi32(value(c0, endsLo), value(c1, endsHi)), flip);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x), packed);
                c0 = _mm_sub_epi32(_mm_add_epi32(c0, _mm_unpacklo_epi16(a1, z)), _mm_unpacklo_epi16(sb, z));
                c1 = _mm_sub_epi32(_mm_add_epi32(c1, _mm_unpackhi_epi16(a1, z)), _mm_unpackhi_epi16(sb, z));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x), c0);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x + 4), c1);
            }
#endif
            // Takes the columns left after the groups of eight, or the whole row without SSE2.
            for (; x < w; ++x) {
                o[x] = b.out(c[x], uint32_t(e0[x]) + e1[x]);
                // Slides the window down one row, after the output has used the old sum. The
                // unsigned difference may wrap, but the total still comes out right.
                c[x] += uint32_t(e1[x]) - sub[x];
            }
        }
        // The next pass reads this result; the old plane becomes scratch space, which that pass
        // overwrites completely.
        p.swap(out);
    }
}

void transpose(const std::vector<uint16_t>& in, std::vector<uint16_t>& out, int w, int h) {
    out.resize(in.size());
    constexpr int B = 32; // in blocks, to stay in cache
    for (int y0 = 0; y0 < h; y0 += B)
        for (int x0 = 0; x0 < w; x0 += B)
            for (int y = y0; y < std::min(h, y0 + B); ++y)
                for (int x = x0; x < std::min(w, x0 + B); ++x)
                    out[size_t(x) * size_t(h) + size_t(y)] = in[size_t(y) * size_t(w) + size_t(x)];
}

} // namespace

void boxBlur(std::vector<uint16_t>& p, int w, int h, const std::vector<double>& wx, const std::vector<double>& wy) {
    verticalPasses(p, w, h, wy);
    // The horizontal passes as vertical ones on the turned plane.
    if (std::none_of(wx.begin(), wx.end(), [](double v) { return v > 1; })) return;
    std::vector<uint16_t> t;
    // Width and height trade places for the turned plane, and again on the way back.
    transpose(p, t, w, h);
    verticalPasses(t, h, w, wx);
    transpose(t, p, h, w);
}

static inline uint32_t premul(uint32_t rgb, uint32_t a) {
    // Adding 127 rounds the division by 255: channel 200 at alpha 128 gives 25727 / 255, so 100.
    auto ch = [&](int shift) { return ((((rgb >> shift) & 255u) * a + 127u) / 255u) << shift; };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}


std::shared_ptr<Raster> applyGlow(const Raster& src, const GlowFilter& f, double blurPxX, double blurPxY) {
    auto wx = glowPassWidths(blurPxX, f.quality), wy = glowPassWidths(blurPxY, f.quality);
    int padX = glowReach(wx), padY = glowReach(wy);
    if (f.inner) padX = padY = 0; // an inner glow stays inside the object
    int w = src.width() + 2 * padX, h = src.height() + 2 * padY;
    auto out = std::make_shared<Raster>(w, h);
    // The origin moves back by the padding, so the source pixels keep their position.
    out->ox = src.ox - padX;
    out->oy = src.oy - padY;
    if (w == 0 || h == 0) return out;

    std::vector<uint16_t> plane(size_t(w) * size_t(h), 0);
    for (int y = 0; y < src.height(); ++y) {
        const uint32_t* s = src.data() + size_t(y) * size_t(src.width());
        uint16_t* d = plane.data() + size_t(y + padY) * size_t(w) + padX;
        // Multiplying by 257 spreads 0..255 exactly over 0..65535, leaving finer steps for
        // repeated passes.
        for (int x = 0; x < src.width(); ++x) d[x] = uint16_t((s[x] >> 24) * 257u);
    }
    boxBlur(plane, w, h, wx, wy);

    double strength = std::max(0.0, f.strength);
    uint32_t alpha = uint32_t(std::lround(std::clamp(f.alpha, 0.0, 1.0) * 255));
    uint32_t rgb = f.color & 0xFFFFFFu;
    // Glow alpha for a blurred value, through a table: strength multiplies
    // the blurred alpha, clamped, then the filter's alpha scales it.
    uint32_t lut[256], colour[256]; // glow alpha; the glow's pixel at each alpha
    for (int i = 0; i < 256; ++i) {
        // An inner glow is strongest where the blurred alpha is low, near the object's edges, so
        // it uses the complement. For an outer glow with strength 2 and alpha 128, entry 64 gives
        // 0.502 * 128, so 64, and entries from 128 up give the full 128.
        double b = f.inner ? 1.0 - i / 255.0 : i / 255.0;
        double g = std::min(1.0, b * strength);
        lut[i] = uint32_t(std::lround(g * alpha));
        colour[i] = premul(rgb, uint32_t(i));
    }
    for (int y = 0; y < h; ++y) {
        uint32_t* d = out->data() + size_t(y) * size_t(w);
        const uint16_t* b = plane.data() + size_t(y) * size_t(w);
        int sy = y - padY;
        // Padding rows have no source row, and padding columns read as transparent below.
        const uint32_t* s = sy >= 0 && sy < src.height() ? src.data() + size_t(sy) * size_t(src.width()) : nullptr;
        for (int x = 0; x < w; ++x) {
            int sx = x - padX;
            uint32_t c = (s && sx >= 0 && sx < src.width()) ? s[sx] : 0u;
            uint32_t ca = c >> 24;
            // Rounds the 16-bit value back to a table index of 0..255; the product fits in 32
            // bits.
            uint32_t g = lut[(b[x] * 255u + 32767u) / 65535u];
            if (f.inner) {
                g = (g * ca + 127u) / 255u; // only where the object is
                uint32_t glow = colour[g];
                // The inner glow lies over the object, which shows through by what the glow
                // leaves; knockout keeps the glow alone.
                d[x] = f.knockout ? glow : glow + scale4(c, 255u - g);
            } else {
                // The outer glow lies beneath, weighted by what the object's alpha leaves
                // uncovered, so soft edges blend into it.
                uint32_t glow = ca ? scale4(colour[g], 255u - ca) : colour[g]; // only outside the object
                d[x] = f.knockout ? glow : c + glow;
            }
        }
    }
    return out;
}

} // namespace rt
