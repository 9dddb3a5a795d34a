/*
 * Finds how large, and at what height, a group of balls or a set of lettering points can sit
 * inside a shape. The shape's path becomes a polygon, and Field samples that polygon once as a
 * grid of signed distances. fitGroup and fitPoints then try sizes, and for each size middleShift
 * slides the content up and down, asking the grid whether every point keeps its clearance. The
 * grid makes these many lookups cheap, at the price of a small interpolation error that the fits
 * allow for.
 */
#include "Fit.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Path data as commands and their numbers.
struct Cmd { char c; std::vector<double> v; };
// Letters are accepted here without a check; the callers refuse commands they cannot handle. A
// number before the first letter throws, since it has no command to belong to.
std::vector<Cmd> parse(const std::string& d) {
    std::vector<Cmd> out;
    const char* p = d.c_str();
    while (*p) {
        if (std::isspace(static_cast<unsigned char>(*p)) || *p == ',') { ++p; continue; }
        if (std::isalpha(static_cast<unsigned char>(*p))) {
            out.push_back({*p, {}});
            ++p;
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p || out.empty()) throw std::runtime_error("path data \"" + d.substr(0, 40) + "\" is not M L Q C Z");
        out.back().v.push_back(v);
        p = end;
    }
    return out;
}

double segDist(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A segment of zero length leaves t at 0, so the distance is taken to the point itself and
    // nothing is divided by zero.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

std::vector<Pt> shapeOutline(int shape, const ShapeSize& size) {
    std::vector<Pt> poly;
    if (shape == 1) {
        for (int i = 0; i < 256; ++i) {
            const double a = 2 * kPi * i / 256;
            poly.push_back({size.radius * std::cos(a), size.radius * std::sin(a)});
        }
        return poly;
    }
    Pt at{0, 0};
    for (const Cmd& c : parse(shapePath(shape, size))) {
        const auto& v = c.v;
        switch (c.c) {
        case 'M': case 'L':
            at = {v.at(0), v.at(1)};
            poly.push_back(at);
            break;
        case 'Q':
            // Starts at k = 1 because the curve's start point is already in the polygon from the
            // command before.
            for (int k = 1; k <= 16; ++k) {
                const double t = k / 16.0, u = 1 - t;
                poly.push_back({u * u * at.x + 2 * u * t * v.at(0) + t * t * v.at(2),
                                u * u * at.y + 2 * u * t * v.at(1) + t * t * v.at(3)});
            }
            at = {v.at(2), v.at(3)};
            break;
        case 'C':
            for (int k = 1; k <= 24; ++k) {
                const double t = k / 24.0, u = 1 - t;
                poly.push_back({u * u * u * at.x + 3 * u * u * t * v.at(0) + 3 * u * t * t * v.at(2) + t * t * t * v.at(4),
                                u * u * u * at.y + 3 * u * u * t * v.at(1) + 3 * u * t * t * v.at(3) + t * t * t * v.at(5)});
            }
            at = {v.at(4), v.at(5)};
            break;
        // Closing adds no point: insideBy and Field join the last point back to the first.
        case 'Z': break;
        default: throw std::runtime_error(std::string("shape path command ") + c.c + " is not M L Q C Z");
        }
    }
    return poly;
}

std::vector<Pt> pathPoints(const std::string& d) {
    std::vector<Pt> pts;
    const std::vector<Cmd> cmds = parse(d);
    for (size_t k = 0; k < cmds.size(); ++k) {
        const Cmd& c = cmds[k];
        if (c.c == 'Z' || c.c == 'z') continue;
        // A move that draws nothing after it (the text's pen left at its end).
        if (c.c == 'M' && c.v.size() == 2 && (k + 1 == cmds.size() || cmds[k + 1].c == 'M')) continue;
        if (!std::strchr("MLQC", c.c) || c.v.size() % 2)
            throw std::runtime_error(std::string("lettering path command ") + c.c + " is not M L Q C Z");
        // Control points are collected along with end points. A Bezier curve stays within the hull
        // of these points, so they bound its extent without sampling it.
        for (size_t i = 0; i + 1 < c.v.size(); i += 2) pts.push_back({c.v[i], c.v[i + 1]});
    }
    return pts;
}

// Casts a ray to the right and flips the answer at each edge crossed. Testing a.y and b.y with the
// same strict comparison counts a shared corner once and skips level edges, which would divide by
// zero. With margin 0 only the inside test matters.
bool insideBy(const std::vector<Pt>& poly, Pt p, double margin) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    if (!in) return false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if (segDist(p, poly[j], poly[i]) < margin) return false;
    return true;
}

// Stores the distance to the nearest edge at each grid node, positive inside and negative outside.
// The border of spare nodes leaves room to interpolate right up to the outline: a polygon from -10
// to 10 with step 1 gets nodes from -12 to 13.
Field::Field(const std::vector<Pt>& poly, double step) : step_(step) {
    double x1 = -1e9, y1 = -1e9;
    x0_ = y0_ = 1e9;
    for (const Pt& p : poly) {
        x0_ = std::min(x0_, p.x); y0_ = std::min(y0_, p.y);
        x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
    }
    x0_ -= 2 * step; y0_ -= 2 * step;
    w_ = int((x1 - x0_) / step) + 4;
    h_ = int((y1 - y0_) / step) + 4;
    d_.resize(size_t(w_) * size_t(h_));
    for (int j = 0; j < h_; ++j)
        for (int i = 0; i < w_; ++i) {
            const Pt p{x0_ + i * step, y0_ + j * step};
            double m = 1e9;
            for (size_t a = 0, b = poly.size() - 1; a < poly.size(); b = a++) m = std::min(m, segDist(p, poly[b], poly[a]));
            d_[size_t(j) * size_t(w_) + size_t(i)] = float(insideBy(poly, p, 0) ? m : -m);
        }
}

double Field::at(Pt p) const {
    const double fx = (p.x - x0_) / step_, fy = (p.y - y0_) / step_;
    const int i = int(std::floor(fx)), j = int(std::floor(fy));
    // Off the grid the answer is hugely negative, so a clearance test there fails instead of
    // reading past the array.
    if (i < 0 || j < 0 || i + 1 >= w_ || j + 1 >= h_) return -1e9;
    const double tx = fx - i, ty = fy - j;
    auto v = [&](int a, int b) { return double(d_[size_t(b) * size_t(w_) + size_t(a)]); };
    return (v(i, j) * (1 - tx) + v(i + 1, j) * tx) * (1 - ty) + (v(i, j + 1) * (1 - tx) + v(i + 1, j + 1) * tx) * ty;
}

Pt groupSlot(int n, int i) {
    // Columns are centred on the fullest row, so a short last row stays left-aligned: for n = 8
    // the last three balls stand at x = -2, -1 and 0.
    const int rows = (n + 4) / 5, cols = std::min(n, 5);
    auto rowY = [](int r) { return r + (r >= 2 ? kTenGap : 0); };
    return {(i % 5) - (cols - 1) / 2.0, rowY(i / 5) - rowY(rows - 1) / 2};
}

namespace {

// The shifts (in steps of `step` from -range to range) that work, and the
// middle of their longest run; NAN when none does.
template <class Ok> double middleShift(double range, double step, Ok ok) {
    double bestFrom = NAN, bestLen = -1, from = NAN;
    const int steps = int(std::lround(2 * range / step));
    // The extra round at steps + 1 counts as a failure without calling ok, which closes a run that
    // lasts to the end of the range.
    for (int k = 0; k <= steps + 1; ++k) {
        const double dy = -range + k * step;
        const bool good = k <= steps && ok(dy);
        if (good && std::isnan(from)) from = dy;
        if (!good && !std::isnan(from)) {
            if (dy - from > bestLen) { bestLen = dy - from; bestFrom = from; }
            from = NAN;
        }
    }
    // bestLen reaches to the first failing shift, one step past the last good one. With step 0.25
    // and good shifts from -1 to 1 it is 2.25, and the middle comes out at 0.
    return std::isnan(bestFrom) ? NAN : bestFrom + (bestLen - step) / 2;
}

} // namespace

// The grid's own error, kept in hand on every fit.
constexpr double kSlack = 0.5;

GroupFit fitGroup(const Field& outline, int n, double margin, double maxPitch) {
    // Pitches are tried from the largest down, so the first that fits is the answer, to within
    // 0.1. The ball's radius shrinks with the pitch while the margin stays fixed.
    for (double pitch = maxPitch; pitch > 2; pitch -= 0.1) {
        const double reach = kBallOfPitch * pitch + margin;
        const double dy = middleShift(40, 0.25, [&](double shift) {
            for (int i = 0; i < n; ++i) {
                const Pt s = groupSlot(n, i);
                const Pt c{s.x * pitch, s.y * pitch + shift};
                // The ball's whole disc keeps clear of the outline.
                if (outline.at(c) < reach + kSlack) return false;
            }
            return true;
        });
        if (!std::isnan(dy)) return {pitch, dy};
    }
    throw std::runtime_error("a group of " + std::to_string(n) + " does not fit its shape");
}

PointsFit fitPoints(const Field& outline, const std::vector<Pt>& points, double reach, double margin) {
    auto shiftAt = [&](double scale) {
        return middleShift(40, 0.25, [&](double shift) {
            for (const Pt& p : points)
                if (outline.at({p.x * scale, p.y * scale + shift}) < reach * scale + margin + kSlack) return false;
            return true;
        });
    };
    // Full size is tried first and is also the upper limit: points are never enlarged.
    if (double dy = shiftAt(1); !std::isnan(dy)) return {1, dy};
    double lo = 0.2, hi = 1; // fits at lo, not at hi
    if (std::isnan(shiftAt(lo))) throw std::runtime_error("lettering does not fit its shape");
    while (hi - lo > 0.002) {
        const double mid = (lo + hi) / 2;
        (std::isnan(shiftAt(mid)) ? hi : lo) = mid;
    }
    // lo only ever holds a scale that has passed, so this last search finds a shift. Nine halvings
    // bring the 0.8 interval below 0.002.
    return {lo, shiftAt(lo)};
}

} // namespace art
