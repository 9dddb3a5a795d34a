#include "Shapes.hpp"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "Svg.hpp"

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Pt { double x, y; };

std::string pt(Pt p) { return svgNum(p.x) + " " + svgNum(p.y); }

// A closed polygon with every corner rounded by a quadratic curve that starts
// `round` units before the corner; corners stay soft for small hands.
std::string roundedPolygon(const std::vector<Pt>& v, double round) {
    const size_t n = v.size();
    std::string d;
    for (size_t i = 0; i < n; ++i) {
        const Pt c = v[i], prev = v[(i + n - 1) % n], next = v[(i + 1) % n];
        auto toward = [&](Pt o) {
            const double len = std::hypot(o.x - c.x, o.y - c.y);
            const double t = std::min(0.5, round / len);
            return Pt{c.x + (o.x - c.x) * t, c.y + (o.y - c.y) * t};
        };
        const Pt a = toward(prev), b = toward(next);
        d += (i == 0 ? "M" : "L") + pt(a) + "Q" + pt(c) + " " + pt(b);
    }
    return d + "Z";
}

// Shifts the points so their bounding box is centred on the origin.
std::vector<Pt> centred(std::vector<Pt> v) {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Pt& p : v) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    for (Pt& p : v) { p.x -= (x0 + x1) / 2; p.y -= (y0 + y1) / 2; }
    return v;
}

} // namespace

std::string shapePath(int shape, const ShapeSize& s) {
    const double r = s.radius;
    switch (shape) {
    case 1: // circle, as two arcs so every shape is one path
        return "M" + svgNum(-r) + " 0A" + svgNum(r) + " " + svgNum(r) + " 0 1 1 " + svgNum(r) + " 0A" + svgNum(r) +
               " " + svgNum(r) + " 0 1 1 " + svgNum(-r) + " 0Z";
    case 2: { // square with soft corners, a little smaller so it weighs as much as the circle
        const double h = r * 0.88;
        return roundedPolygon({{-h, -h}, {h, -h}, {h, h}, {-h, h}}, s.rounding);
    }
    case 3: { // triangle pointing up, its box centred
        const double side = r * 2.3, height = side * std::sqrt(3.0) / 2;
        return roundedPolygon(centred({{0, -height}, {side / 2, 0}, {-side / 2, 0}}), s.rounding * 1.6);
    }
    case 4: { // five-pointed star
        std::vector<Pt> v;
        const double outer = r * 1.26, inner = r * 0.62;
        for (int i = 0; i < 10; ++i) {
            const double a = -kPi / 2 + i * kPi / 5, rr = (i % 2 == 0) ? outer : inner;
            v.push_back({rr * std::cos(a), rr * std::sin(a)});
        }
        return roundedPolygon(centred(v), s.rounding * 0.55);
    }
    case 5: { // heart, drawn on a unit box and scaled
        const double k = r / 48.0;
        auto P = [&](double x, double y) { return svgNum(x * k) + " " + svgNum(y * k); };
        return "M" + P(0, 47) + "C" + P(-10, 37) + " " + P(-53, 12) + " " + P(-53, -17) + "C" + P(-53, -37) +
               " " + P(-39, -49) + " " + P(-25, -49) + "C" + P(-12, -49) + " " + P(-4, -42) + " " + P(0, -32) +
               "C" + P(4, -42) + " " + P(12, -49) + " " + P(25, -49) + "C" + P(39, -49) + " " + P(53, -37) + " " +
               P(53, -17) + "C" + P(53, 12) + " " + P(10, 37) + " " + P(0, 47) + "Z";
    }
    case 6: { // diamond, taller than wide
        const double w = r * 0.98, h = r * 1.22;
        return roundedPolygon({{0, -h}, {w, 0}, {0, h}, {-w, 0}}, s.rounding * 0.9);
    }
    }
    throw std::out_of_range("shape " + std::to_string(shape) + " is not 1 to 6");
}

Gloss shapeGloss(int shape, const ShapeSize& s) {
    const double r = s.radius;
    switch (shape) {
    case 1: return {-r * 0.32, -r * 0.42, r * 0.42, r * 0.24};
    case 2: return {-r * 0.3, -r * 0.5, r * 0.42, r * 0.2};
    case 3: return {0, -r * 0.25, r * 0.26, r * 0.16};
    case 4: return {0, -r * 0.22, r * 0.26, r * 0.14};
    case 5: return {-r * 0.5, -r * 0.55, r * 0.24, r * 0.14};
    case 6: return {0, -r * 0.5, r * 0.26, r * 0.16};
    }
    throw std::out_of_range("shape " + std::to_string(shape) + " is not 1 to 6");
}

} // namespace art
