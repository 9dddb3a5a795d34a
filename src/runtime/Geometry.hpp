/*
 * Points, rectangles and scale-and-shift placements for working out where things lie; a placement
 * maps points either way, and chaining placements with then() carries inner coordinates outward.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace rt {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    // Left and top edges are inside, right and bottom edges are not, so of two touching rectangles
    // just one holds a point on their shared edge.
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool intersects(const Rect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
};

// Placement of a child in its parent: scale then translate (no rotation).
struct Xform {
    double sx = 1, sy = 1, tx = 0, ty = 0;
    Point apply(Point p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    // Both scales must be nonzero.
    Point invert(Point p) const { return {(p.x - tx) / sx, (p.y - ty) / sy}; }
    Xform then(const Xform& outer) const { // this inside outer
        return {sx * outer.sx, sy * outer.sy, tx * outer.sx + outer.tx, ty * outer.sy + outer.ty};
    }
    Rect apply(const Rect& r) const {
        // A negative scale swaps the corners: with sx -1 and tx 10, x 2 to 5 becomes 8 to 5,
        // giving l 5 and width 3.
        Point a = apply(Point{r.x, r.y}), b = apply(Point{r.right(), r.bottom()});
        double l = std::min(a.x, b.x), t = std::min(a.y, b.y);
        return {l, t, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
};

} // namespace rt
