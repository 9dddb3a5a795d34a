#pragma once
#include <cstdint>
#include <string>

namespace rt {

// The glow: a soft halo from the object's alpha.
struct GlowFilter {
    uint32_t color = 0xFF0000;
    double alpha = 0.5;
    double blurX = 25, blurY = 25;
    double strength = 2;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool operator==(const GlowFilter&) const = default;
    std::string describe() const;
};

} // namespace rt
