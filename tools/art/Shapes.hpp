#pragma once
// Outlines of the six ball shapes, centred on (0, 0) so that a look placed at
// a point sits on it whatever its shape.
#include <string>

namespace art {

struct ShapeSize {
    double radius;   // the circle's radius; the other shapes are sized to match its weight
    double rounding; // corner radius of the shapes with corners
};

// SVG path data of shape 1..6 (circle, square, triangle, star, heart, diamond).
std::string shapePath(int shape, const ShapeSize& size);

// Where the soft highlight sits inside the shape: centre and radii.
struct Gloss { double cx, cy, rx, ry; };
Gloss shapeGloss(int shape, const ShapeSize& size);

} // namespace art
