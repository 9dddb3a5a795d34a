/*
 * Records straight strokes as a pen moves: lineTo stores a segment from the pen to the new point
 * in the style set at that moment, then leaves the pen there.
 */
#pragma once
#include <vector>

#include "runtime/DisplayObject.hpp"

namespace rt {

// Straight lines of a thickness and colour, drawn between items.
class Shape : public DisplayObject {
public:
    struct Line {
        double x1, y1, x2, y2, thickness;
        unsigned color;
        double alpha;
    };

    // Applies to later lineTo calls; lines already stored keep the style they were added with.
    void lineStyle(double thickness, unsigned color = 0, double lineAlpha = 1) {
        thickness_ = thickness;
        color_ = color;
        lineAlpha_ = lineAlpha;
    }
    void moveTo(double px, double py) { penX_ = px; penY_ = py; }
    void lineTo(double px, double py) {
        lines_.push_back({penX_, penY_, px, py, thickness_, color_, lineAlpha_});
        penX_ = px;
        penY_ = py;
        touchContent();
    }
    // The pen position and style outlast this, so the next lineTo still starts from the old pen
    // position.
    void clear() {
        lines_.clear();
        touchContent();
    }
    const std::vector<Line>& lines() const { return lines_; }

    Rect localBounds() const override;
    // Distance test against the strokes, in local coordinates.
    bool strokeHit(double lx, double ly) const;

private:
    std::vector<Line> lines_;
    double thickness_ = 1;
    unsigned color_ = 0;
    double lineAlpha_ = 1;
    double penX_ = 0, penY_ = 0;
};

} // namespace rt
