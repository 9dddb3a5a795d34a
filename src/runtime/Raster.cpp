/*
 * Turns finished premultiplied pixels into per-row run tables and uses those tables to composite
 * an image over a frame buffer quickly. Pixels are written first, then seal() or sealResampled()
 * builds the spans and the solid run of each row, and pack() may afterwards swap the pixels for
 * runs of equal value. blit() picks its path from that state: packed runs, whole-row copies for a
 * fully opaque raster, or span by span. opaqueOver() answers from the solid runs without touching
 * pixels. The SSE2 loops and the scalar loops that finish their tails share one rounding, so a
 * pixel's result does not depend on which of them handles it.
 */
#include "runtime/Raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <stdexcept>

namespace rt {

// An empty rectangle adds nothing, whatever its position, so a union can be gathered starting from
// a default PixelRect without pulling in (0,0).
PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
}

Raster::Raster(int w, int h) : w_(std::max(0, w)), h_(std::max(0, h)), px_(size_t(w_) * size_t(h_), 0u) {
    // Span and Run keep x and len in 16 bits, so 65535 is the widest row they can describe. Height
    // has no such limit, because the row offsets are 32-bit.
    if (w_ > 65535) throw std::length_error("raster wider than 65535 pixels");
}

// Scans each row once, cutting it where alpha changes between clear, solid and partial. It reads
// the pixels, so it has to run before pack() releases them; changing pixels afterwards leaves the
// spans stale.
void Raster::seal() {
    rows_.assign(size_t(h_) + 1, 0);
    spans_.clear();
    solidA_.assign(size_t(h_), 0);
    solidB_.assign(size_t(h_), 0);
    opaque_ = w_ > 0 && h_ > 0;
    // Long opaque runs are copied; everything else drawn is blended, and
    // short gaps or short opaque runs join the blended run around them
    // (one span costs more than a few blended pixels).
    constexpr int MIN_RUN = 8;
    for (int y = 0; y < h_; ++y) {
        rows_[size_t(y)] = uint32_t(spans_.size());
        const uint32_t* p = px_.data() + size_t(y) * size_t(w_);
        int pendS = -1, pendE = -1; // blended run being gathered
        auto flush = [&] {
            if (pendS >= 0) spans_.push_back({uint16_t(pendS), uint16_t(pendE - pendS), 0});
            pendS = pendE = -1;
        };
        size_t first = spans_.size();
        int x = 0;
        while (x < w_) {
            uint32_t a = p[x] >> 24;
            int s = x;
            int cls = a == 0 ? 0 : (a == 255 ? 1 : 2);
#if defined(__SSE2__)
            if (cls != 2) { // clear and solid runs go four pixels a step
                // Clear and solid differ only in the alpha byte compared here, so colour is masked
                // off. The scalar loop below then finds the exact end within the last few pixels.
                __m128i want = _mm_set1_epi32(cls ? int(0xFF000000u) : 0), mask = _mm_set1_epi32(int(0xFF000000u));
                while (x + 4 <= w_) {
                    __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)), mask);
                    if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, want)) != 0xFFFF) break;
                    x += 4;
                }
            }
#endif
            while (x < w_) {
                uint32_t b = p[x] >> 24;
                int c = b == 0 ? 0 : (b == 255 ? 1 : 2);
                if (c != cls) break;
                ++x;
            }
            if (cls == 0) continue;
            // Taken before the length test, so a solid run too short for a span of its own still
            // counts for opaqueOver(). On a tie the leftmost run stays.
            if (cls == 1 && x - s > solidB_[size_t(y)] - solidA_[size_t(y)]) {
                solidA_[size_t(y)] = uint16_t(s);
                solidB_[size_t(y)] = uint16_t(x);
            }
            if (cls == 1 && x - s >= MIN_RUN) {
                // The gathered blended run lies to the left, so it goes out first: blit() stops at
                // the first span past its clip and needs them in x order. With 3 partial, 10 solid
                // and 2 partial pixels the row becomes {0,3,0}, {3,10,1}, {13,2,0}.
                flush();
                spans_.push_back({uint16_t(s), uint16_t(x - s), 1});
                continue;
            }
            // s - pendE is the clear gap since the gathered run. Drawn pixels at 0..4 and 9..11
            // leave a gap of 4, so they become one span of 12; blending over the clear pixels
            // changes nothing.
            if (pendS >= 0 && s - pendE < MIN_RUN) {
                pendE = x;
            } else {
                flush();
                pendS = s;
                pendE = x;
            }
        }
        flush();
        // One solid span must fill the row. A raster under 8 pixels wide never gets one, so it is
        // not fullyOpaque() even when solid, though opaqueOver() still recognises it.
        if (!(spans_.size() == first + 1 && spans_.back().opaque && spans_.back().len == w_)) opaque_ = false;
    }
    // The closing offset lets rowEnd() of the last row read entry y + 1 like any other row.
    rows_[size_t(h_)] = uint32_t(spans_.size());
}

// Needs a sealed base, whose spans and solid runs it reads, and positive kx, since toX divides by
// it and left must stay left. Drawn bounds are rounded outwards and opaque bounds inwards, so an
// inexact edge costs some extra blending rather than a lost or wrongly copied pixel.
void Raster::sealResampled(const Raster& base, double kx, double ky) {
    rows_.assign(size_t(h_) + 1, 0);
    spans_.clear();
    solidA_.assign(size_t(h_), 0);
    solidB_.assign(size_t(h_), 0);
    opaque_ = false;
    constexpr int MIN_RUN = 8;
    // Base column u (a sample reading taps floor(u) and floor(u) + 1) as an output column.
    auto toX = [&](double u) { return (u + base.ox + 0.5) / kx - ox - 0.5; };
    for (int y = 0; y < h_; ++y) {
        rows_[size_t(y)] = uint32_t(spans_.size());
        const double v = (y + oy + 0.5) * ky - base.oy - 0.5;
        // The rows the two taps read, and one more either side for the
        // rounding of sample positions. Per row: from the first drawn pixel
        // to the last, and the longest opaque run of every row read.
        const int r0 = int(std::floor(v)) - 1, r1 = r0 + 3;
        // first and last start crossed over, so a row whose taps meet nothing drawn fails the
        // first >= last test and gets no spans.
        int first = INT32_MAX, last = INT32_MIN, sa = 0, sb = 0;
        // A row outside the base has no opaque run to rely on, so near the top and bottom edges
        // nothing is marked as opaque.
        bool solid = r0 >= 0 && r1 < base.h_;
        for (int r = std::max(0, r0); r <= std::min(base.h_ - 1, r1); ++r) {
            const Span *sp = base.rowBegin(r), *e = base.rowEnd(r);
            if (sp == e) {
                solid = false;
                continue;
            }
            first = std::min(first, int(sp->x));
            last = std::max(last, int((e - 1)->x + (e - 1)->len));
            const int a = base.solidA_[size_t(r)], b = base.solidB_[size_t(r)];
            // The first row read sets the common run and later rows narrow it. If that first row
            // is blank, sa and sb stay 0, but solid is already false by then.
            if (r == std::max(0, r0)) sa = a, sb = b;
            else sa = std::max(sa, a), sb = std::min(sb, b);
        }
        if (first >= last) continue;
        // Touched by a sample whose taps reach [first, last): u in (first - 1, last).
        const int c0 = std::max(0, int(std::floor(toX(first - 1.0))) - 1);
        const int c1 = std::min(w_, int(std::ceil(toX(double(last)))) + 2);
        if (c0 >= c1) continue;
        // Opaque where both taps fall in the common run: u in [sa, sb - 1).
        int o0 = 0, o1 = 0;
        if (solid && sb - sa > 1) {
            // With kx 0.5, zero offsets and a common run [2, 30), toX(2) is 4.5 and gives o0 = 6,
            // while toX(29) is 58.5 and gives o1 = 57, provided c0 and c1 lie further out.
            o0 = std::max(c0, int(std::ceil(toX(double(sa)))) + 1);
            o1 = std::min(c1, int(std::floor(toX(double(sb - 1)))) - 1);
        }
        // The inward rounding can leave o1 below o0; that case lands here too and the whole drawn
        // range is blended.
        if (o1 - o0 < MIN_RUN) {
            spans_.push_back({uint16_t(c0), uint16_t(c1 - c0), 0});
            continue;
        }
        if (o0 > c0) spans_.push_back({uint16_t(c0), uint16_t(o0 - c0), 0});
        spans_.push_back({uint16_t(o0), uint16_t(o1 - o0), 1});
        if (c1 > o1) spans_.push_back({uint16_t(o1), uint16_t(c1 - o1), 0});
        solidA_[size_t(y)] = uint16_t(o0);
        solidB_[size_t(y)] = uint16_t(o1);
    }
    rows_[size_t(h_)] = uint32_t(spans_.size());
}

// The first x past `from` whose pixel is not v (or n).
static int runEndOf(const uint32_t* p, int from, int n, uint32_t v) {
    int x = from;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi32(int(v));
    while (x + 4 <= n && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)), want)) == 0xFFFF)
        x += 4;
#endif
    while (x < n && p[x] == v) ++x;
    return x;
}

// Walks the pixels twice with the same splitting code, once to count and once to store, so the
// reserved sizes match what is written. The spans from seal() stay as they are, so opaqueOver()
// and addDamage() style row queries keep working.
bool Raster::pack() {
    if (packed() || !sealed() || px_.empty()) return false;
    // Shorter runs stay among the pixels around them: blending a few
    // pixels costs less than a piece of their own.
    constexpr int MIN_RUN = 8;
    // Half of the pixel bytes. A 100 x 100 raster has 40000, so runs, literals and the 404-byte
    // row table must fit in 20000; for a raster one pixel wide the row table alone is already too
    // much.
    const size_t rowBytes = (size_t(h_) + 1) * 4, limit = px_.size() * 4 / 2;
    if (rowBytes >= limit) return false;
    // Each row's pieces, handed to `put` (x, len, v, literal): measured
    // first, so a raster that does not pack costs no allocation.
    auto walk = [&](auto&& put, auto&& row) {
        for (int y = 0; y < h_; ++y) {
            row(y);
            const uint32_t* p = px_.data() + size_t(y) * size_t(w_);
            int litFrom = -1;
            for (int x = 0; x < w_;) {
                const uint32_t v = p[x];
                const int e = runEndOf(p, x + 1, w_, v);
                if (e - x >= MIN_RUN) {
                    if (litFrom >= 0 && !put(litFrom, x - litFrom, 0u, true)) return false;
                    litFrom = -1;
                    // A long clear run ends the literal before it but is not stored. 20 clear, 3
                    // differing edge pixels and 50 of one colour give a literal at 20 of length 3
                    // and a run at 23 of length 50.
                    if ((v >> 24) && !put(x, e - x, v, false)) return false;
                } else if (litFrom < 0) {
                    litFrom = x;
                }
                x = e;
            }
            if (litFrom >= 0 && !put(litFrom, w_ - litFrom, 0u, true)) return false;
        }
        return true;
    };
    size_t nRuns = 0, nLit = 0;
    if (!walk(
            [&](int, int len, uint32_t, bool lit) {
                ++nRuns;
                if (lit) nLit += size_t(len);
                // Returning false stops the walk at once, so a busy image is given up as soon as
                // it passes the limit.
                return rowBytes + nRuns * sizeof(Run) + nLit * 4 <= limit;
            },
            [](int) {}))
        return false;
    runs_.reserve(nRuns);
    literal_.reserve(nLit);
    runRows_.assign(size_t(h_) + 1, 0);
    // Set by the row callback, which walk calls before the pieces of that row, so literals are
    // copied from the right row.
    const uint32_t* rowPx = nullptr;
    walk(
        [&](int x, int len, uint32_t v, bool lit) {
            if (lit) {
                runs_.push_back({uint16_t(x), uint16_t(len), 0u, uint32_t(literal_.size())});
                literal_.insert(literal_.end(), rowPx + x, rowPx + x + len);
            } else {
                runs_.push_back({uint16_t(x), uint16_t(len), v, NO_LITERAL});
            }
            return true;
        },
        [&](int y) {
            runRows_[size_t(y)] = uint32_t(runs_.size());
            rowPx = px_.data() + size_t(y) * size_t(w_);
        });
    runRows_[size_t(h_)] = uint32_t(runs_.size());
    // Swapping with an empty vector releases the memory, which clear() would keep. From here on
    // pixels are reached through the runs.
    std::vector<uint32_t>().swap(px_);
    return true;
}

// Finds the last run starting at or before x, then checks that it reaches x. With runs at 20
// (length 3) and 23, x = 21 steps back to the first and reads its second literal; x = 10 has no
// run before it and is clear.
uint32_t Raster::packedAt(int x, int y) const {
    const Run *b = runBegin(y), *e = runEnd(y);
    const Run* it = std::upper_bound(b, e, x, [](int v, const Run& r) { return v < int(r.x); });
    if (it == b) return 0;
    --it;
    if (x >= int(it->x) + int(it->len)) return 0;
    return it->lit == NO_LITERAL ? it->v : literal_[it->lit + uint32_t(x - it->x)];
}

void Raster::unpackInto(std::vector<uint32_t>& out) const {
    if (!packed()) {
        out = px_;
        return;
    }
    // The zero fill supplies the clear stretches that have no run.
    out.assign(size_t(w_) * size_t(h_), 0u);
    for (int y = 0; y < h_; ++y)
        for (const Run *r = runBegin(y), *e = runEnd(y); r != e; ++r) {
            uint32_t* d = out.data() + size_t(y) * size_t(w_) + r->x;
            if (r->lit == NO_LITERAL) std::fill_n(d, r->len, r->v);
            else std::copy_n(literal_.data() + r->lit, r->len, d);
        }
}

// Each row remembers just its longest opaque run, so false may also mean the area lies in a
// shorter one. Callers can rely on true, while false merely makes them paint more. Areas that are
// empty or reach outside the raster give false.
bool Raster::opaqueOver(int x0, int x1, int y0, int y1) const {
    if (x0 < 0 || y0 < 0 || x1 > w_ || y1 > h_ || x0 >= x1 || y0 >= y1) return false;
    if (opaque_) return true;
    for (int y = y0; y < y1; ++y)
        if (solidA_[size_t(y)] > x0 || solidB_[size_t(y)] < x1) return false;
    return true;
}


// Premultiplied colour never exceeds its alpha, so the sum cannot carry into the next channel:
// 0x80800000 over 0xFFFFFFFF adds 0x7F7F7F7F and gives 0xFFFF7F7F.
static inline uint32_t over(uint32_t s, uint32_t d) { return s + scale4(d, 255u - (s >> 24)); }

#if defined(__SSE2__)
// Four pixels at a time, with the same arithmetic as scale4/over.
static inline __m128i scaleLanes(__m128i px16, __m128i f16) {
    // Rounded division by 255 in 16 bits. The largest sum, 65153 + 254, still fits. For 200 * 128:
    // 25728 + 100 = 25828, and shifting by 8 gives 100.
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(px16, f16), _mm_set1_epi16(0x80));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's factor (low byte of its 32-bit lane) in all four channels.
static inline void factors(__m128i f32, __m128i& lo, __m128i& hi) {
    // A factor of 0x7F becomes 0x007F007F, and pairing it with itself covers four channels. lo
    // serves pixels 0 and 1, hi pixels 2 and 3, the order in which scale4x widens them.
    __m128i f16 = _mm_or_si128(f32, _mm_slli_epi32(f32, 16));
    lo = _mm_unpacklo_epi32(f16, f16);
    hi = _mm_unpackhi_epi32(f16, f16);
}

static inline __m128i scale4x(__m128i px, __m128i flo, __m128i fhi) {
    __m128i z = _mm_setzero_si128();
    return _mm_packus_epi16(scaleLanes(_mm_unpacklo_epi8(px, z), flo), scaleLanes(_mm_unpackhi_epi8(px, z), fhi));
}

static inline __m128i over4(__m128i s, __m128i d) {
    __m128i inv = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
    __m128i lo, hi;
    factors(inv, lo, hi);
    return _mm_add_epi32(s, scale4x(d, lo, hi));
}
#endif

static void blendRun(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i a = _mm_srli_epi32(sp, 24);
        int all = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255)));
        if (all == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
            continue;
        }
        // Four clear pixels leave the destination unread and unwritten, which is what makes clear
        // gaps inside a blended span cheap.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), over4(sp, dp));
    }
#endif
    for (; i < n; ++i) {
        uint32_t sp = s[i];
        uint32_t a = sp >> 24;
        if (a == 255) d[i] = sp;
        else if (a) d[i] = over(sp, d[i]);
    }
}

// Scales all four channels of the source, alpha included, so it stays premultiplied before going
// over the destination. There is no copy shortcut, as callers come here with alpha below 255 and
// no pixel stays solid.
static void blendRunAlpha(uint32_t* d, const uint32_t* s, int n, uint32_t alpha) {
    int i = 0;
#if defined(__SSE2__)
    __m128i flo, fhi;
    factors(_mm_set1_epi32(int(alpha)), flo, fhi);
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), _mm_setzero_si128())) == 0xFFFF) continue;
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), over4(scale4x(sp, flo, fhi), dp));
    }
#endif
    for (; i < n; ++i) {
        uint32_t sp = s[i];
        if (sp >> 24) d[i] = over(scale4(sp, alpha), d[i]);
    }
}

// One translucent pixel value over a run: what blendRun gives for a run of it.
static void blendConst(uint32_t* d, int n, uint32_t s) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i sp = _mm_set1_epi32(int(s));
    for (; i + 4 <= n; i += 4) {
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), over4(sp, dp));
    }
#endif
    for (; i < n; ++i) d[i] = over(s, d[i]);
}

static void fill32(uint32_t* d, int n, uint32_t v) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i p = _mm_set1_epi32(int(v));
    __m128i* q = reinterpret_cast<__m128i*>(d);
    for (; i + 16 <= n; i += 16, q += 4) {
        _mm_storeu_si128(q, p);
        _mm_storeu_si128(q + 1, p);
        _mm_storeu_si128(q + 2, p);
        _mm_storeu_si128(q + 3, p);
    }
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(q++, p);
    // The last few pixels as one store that ends where the run does.
    if (i < n && n >= 4) {
        // Overlapping pixels just get the same value again. For n = 22 the loops fill 20 and this
        // store covers 18 to 21. Runs under 4 pixels take the scalar loop, since the store would
        // begin before d.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), p);
        return;
    }
#endif
    for (; i < n; ++i) d[i] = v;
}

// A packed raster: each run is a fill, or one value blended over the run.
static void blitPacked(uint32_t* dst, int dstStride, const PixelRect& area, const Raster& r, int dx, int dy,
                       unsigned alpha) {
    const int cx0 = area.x - dx, cx1 = area.right() - dx;
    for (int y = area.y; y < area.bottom(); ++y) {
        // Offset by dx so that raster columns index the destination directly; clipping keeps the
        // columns used within the area.
        uint32_t* row = dst + size_t(y) * size_t(dstStride) + dx;
        const Raster::Run *s = r.runBegin(y - dy), *e = r.runEnd(y - dy);
        // Repaints come in narrow pieces: find the piece's first run at once.
        if (e - s > 8 && cx0 > 0) s = std::upper_bound(s, e, cx0, [](int x, const Raster::Run& u) { return x < int(u.x); }) - 1;
        // The search steps back one run because that one may reach into the clip. If even the
        // first run starts past cx0, the step lands before the row and is undone here.
        if (s < r.runBegin(y - dy)) s = r.runBegin(y - dy);
        for (; s != e; ++s) {
            const int sa = s->x, sb = sa + s->len;
            if (sb <= cx0) continue;
            if (sa >= cx1) break;
            const int a = std::max(sa, cx0), b = std::min(sb, cx1);
            if (s->lit != Raster::NO_LITERAL) {
                // Shifted back by the run's start, so src and row take the same column a.
                const uint32_t* src = r.literal(s->lit) - sa;
                if (alpha >= 255) blendRun(row + a, src + a, b - a);
                else blendRunAlpha(row + a, src + a, b - a, alpha);
            } else if (alpha >= 255 && (s->v >> 24) == 255) {
                fill32(row + a, b - a, s->v);
            } else {
                // The value is scaled once for the whole run, giving what blendRunAlpha would
                // compute for each of its pixels.
                blendConst(row + a, b - a, alpha >= 255 ? s->v : scale4(s->v, alpha));
            }
        }
    }
}

// dstStride counts pixels, not bytes. The area is cut to clip and the raster but not to the
// destination, so clip must lie inside the buffer. An unpacked raster has to be sealed, because
// its rows are found through the spans.
void blit(uint32_t* dst, int dstStride, const PixelRect& clip, const Raster& r, int dx, int dy, unsigned alpha) {
    if (alpha == 0) return;
    PixelRect area = clip.intersected({dx, dy, r.width(), r.height()});
    if (area.empty()) return;
    // Tested before the opaque path, since a packed raster can be fully opaque yet has no pixel
    // rows to copy.
    if (r.packed()) {
        blitPacked(dst, dstStride, area, r, dx, dy, alpha);
        return;
    }
    int cx0 = area.x - dx, cx1 = area.right() - dx; // clip in raster columns
    if (r.fullyOpaque() && alpha >= 255) { // a background: rows of plain copies
        for (int y = area.y; y < area.bottom(); ++y)
            std::memcpy(dst + size_t(y) * size_t(dstStride) + area.x,
                        r.data() + size_t(y - dy) * size_t(r.width()) + cx0, size_t(cx1 - cx0) * 4);
        return;
    }
    for (int y = area.y; y < area.bottom(); ++y) {
        int ry = y - dy;
        const uint32_t* src = r.data() + size_t(ry) * size_t(r.width());
        uint32_t* row = dst + size_t(y) * size_t(dstStride) + dx;
        for (const Raster::Span* s = r.rowBegin(ry), *e = r.rowEnd(ry); s != e; ++s) {
            int sa = s->x, sb = sa + s->len;
            if (sb <= cx0) continue;
            // Spans are in x order, so nothing further along this row can meet the clip.
            if (sa >= cx1) break;
            int a = std::max(sa, cx0), b = std::min(sb, cx1);
            if (alpha >= 255) {
                if (s->opaque) std::memcpy(row + a, src + a, size_t(b - a) * 4);
                else blendRun(row + a, src + a, b - a);
            } else {
                blendRunAlpha(row + a, src + a, b - a, alpha);
            }
        }
    }
}

// Overwrites without blending or clipping: the rectangle must already lie within the destination.
void fillRect(uint32_t* dst, int dstStride, const PixelRect& r, uint32_t argb) {
    for (int y = r.y; y < r.bottom(); ++y) std::fill_n(dst + size_t(y) * size_t(dstStride) + r.x, r.w, argb);
}

} // namespace rt
