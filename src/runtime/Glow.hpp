#pragma once
// The glow filter on a composited object.
#include <memory>
#include <vector>

#include "runtime/Filter.hpp"
#include "runtime/Raster.hpp"

namespace rt {

// Box widths in pixels, one per pass, whose combined spread equals one box
// of `blur` pixels: more passes make the halo rounder, not wider. Widths
// need not be whole: the end taps take the fraction.
std::vector<double> glowPassWidths(double blurPixels, int passes);
// How far the passes together reach beyond the object, in pixels.
int glowReach(const std::vector<double>& widths);

// The object's pixels with the glow added (or only the glow, knocked out),
// grown by the halo's reach. Blur is given in output pixels.
std::shared_ptr<Raster> applyGlow(const Raster& src, const GlowFilter& f, double blurPxX, double blurPxY);

// Separable running-sum box blur of a 16-bit plane, in place, zero outside.
void boxBlur(std::vector<uint16_t>& plane, int w, int h, const std::vector<double>& wx, const std::vector<double>& wy);

} // namespace rt
