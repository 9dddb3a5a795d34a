#pragma once
#include <string>

namespace art {

// A coordinate or length as the generated SVG writes it: at most two
// decimals, no trailing zeros, never "-0" (so equal pictures are equal bytes).
std::string svgNum(double v);

} // namespace art
