/*
 * Helpers that format numbers, colours and the opening tag for SVG text, and write the result to
 * disk.
 */
#include "Svg.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace art {

std::string svgNum(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    // Two decimals are always printed, so the zero stripping stops at the point: 100 goes from
    // "100.00" through "100." to "100".
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 has become "-0" by now.
    return s == "-0" ? "0" : s;
}

std::string hex(std::uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFFu);
    return buf;
}

// t must stay within 0 to 1, or a channel could leave its 8 bits and spill into its neighbours.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t out = 0;
    for (int sh = 16; sh >= 0; sh -= 8) {
        const double ca = (a >> sh) & 0xFF, cb = (b >> sh) & 0xFF;
        out |= std::uint32_t(std::lround(ca + (cb - ca) * t)) << sh;
    }
    return out;
}

std::string svgOpen(double x, double y, double w, double h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + svgNum(x) + " " + svgNum(y) + " " + svgNum(w) +
           " " + svgNum(h) + "\" width=\"" + svgNum(w) + "\" height=\"" + svgNum(h) + "\">\n";
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

} // namespace art
