#pragma once
// Fitting what a ball carries (its numeral, its counting group) inside the
// outline of its shape rather than in a fixed box that stars and triangles
// cannot hold.
#include <string>
#include <vector>

#include "Shapes.hpp"

namespace art {

struct Pt { double x, y; };

// The shape's outline as a polygon (curves flattened finely).
std::vector<Pt> shapeOutline(int shape, const ShapeSize& size);

// Every point named in SVG path data (absolute M L Q C, Z): the ends and
// control points of its segments, so they bound what the path draws.
std::vector<Pt> pathPoints(const std::string& d);

// True when p lies inside the polygon and at least `margin` from its edge.
bool insideBy(const std::vector<Pt>& poly, Pt p, double margin);

// The distance to a polygon's edge on a fine grid, positive inside: the
// fits below ask it thousands of times.
class Field {
public:
    Field(const std::vector<Pt>& poly, double step = 0.5);
    double at(Pt p) const; // far outside the grid: very negative
private:
    double x0_, y0_, step_;
    int w_, h_;
    std::vector<float> d_;
};

// Where a group of n counting balls sits in a shape: the pitch between
// balls and the shift of the group's centre down from the shape's.
struct GroupFit { double pitch, dy; };
// Ball i's place, in pitches, around the group's centre: rows of five, the
// last row filled from the left as on a ten-frame, a wider gap after ten.
Pt groupSlot(int n, int i);
constexpr double kTenGap = 0.3;        // extra rows' gap after ten, in pitches
constexpr double kBallOfPitch = 0.44;  // a ball's outer radius, in pitches
GroupFit fitGroup(const Field& outline, int n, double margin, double maxPitch);

// The largest scale (up to 1) and the shift down at which every point, each
// grown by `reach` times the scale, stays inside the outline by `margin`.
struct PointsFit { double scale, dy; };
PointsFit fitPoints(const Field& outline, const std::vector<Pt>& points, double reach, double margin);

} // namespace art
