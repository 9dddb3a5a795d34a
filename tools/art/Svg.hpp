#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace art {

// A coordinate or length as the generated SVG writes it: at most two
// decimals, no trailing zeros, never "-0" (so equal pictures are equal bytes).
std::string svgNum(double v);

// "#RRGGBB".
std::string hex(std::uint32_t rgb);

// a toward b by t (0..1), channel by channel.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);

// The opening tag of a picture whose view box is its size.
std::string svgOpen(double x, double y, double w, double h);

// Writes the file, making its folder; throws when it cannot.
void writeFile(const std::filesystem::path& path, const std::string& text);

} // namespace art
