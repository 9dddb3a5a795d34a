/*
 * Measures line strokes and tests points against them; both treat a stroke as its segment widened
 * by half the thickness.
 */
#include "runtime/Shape.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

Rect Shape::localBounds() const {
    Rect r;
    for (const auto& l : lines_) {
        double h = l.thickness / 2;
        Rect b{std::min(l.x1, l.x2) - h, std::min(l.y1, l.y2) - h, std::fabs(l.x2 - l.x1) + 2 * h,
               std::fabs(l.y2 - l.y1) + 2 * h};
        r = r.united(b);
    }
    return r;
}

bool Shape::strokeHit(double px, double py) const {
    for (const auto& l : lines_) {
        double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
        double len2 = dx * dx + dy * dy;
        // A line of zero length keeps t at 0, so its stroke acts as a disc round the start point.
        double t = len2 > 0 ? std::clamp(((px - l.x1) * dx + (py - l.y1) * dy) / len2, 0.0, 1.0) : 0.0;
        double qx = l.x1 + t * dx - px, qy = l.y1 + t * dy - py;
        if (qx * qx + qy * qy <= (l.thickness / 2) * (l.thickness / 2)) return true;
    }
    return false;
}

} // namespace rt
