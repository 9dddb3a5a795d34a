/*
 * Writes a glow's settings as one line of text, with a word added for each set flag.
 */
#include "runtime/Filter.hpp"

#include <cstdio>

namespace rt {

static std::string num(double v) {
    // %g keeps six significant digits, so nearly equal values can read alike.
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

std::string GlowFilter::describe() const {
    char c[16];
    std::snprintf(c, sizeof c, "0x%06X", color & 0xFFFFFF);
    std::string s = std::string("glow ") + c + " " + num(alpha) + " " + num(blurX) + " " + num(blurY) + " " +
                    num(strength) + " " + std::to_string(quality);
    if (inner) s += " inner";
    if (knockout) s += " knockout";
    return s;
}

} // namespace rt
