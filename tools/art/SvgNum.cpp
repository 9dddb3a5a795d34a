/*
 * Formats a number for SVG, rounding to two decimals before stripping zeros: 2.499 becomes "2.5".
 */
#include "SvgNum.hpp"

#include <cstdio>

namespace art {

std::string svgNum(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

} // namespace art
