#pragma once
// The ball game's six colours and six shapes. The picture generator draws the
// 36 looks from these, and the palette test measures these same values, so a
// colour changed here is checked before any picture shows it.
//
// Look f (1..36) is shape floor((f-1)/6)+1 in colour ((f-1) mod 6)+1.
#include <array>
#include <cstdint>
#include <string_view>

namespace assets {

struct BallColour {
    std::string_view name;
    std::uint32_t rgb; // 0xRRGGBB, sRGB
};

// Chosen by measurement (docs/art.md): they differ in lightness as well as
// hue, so they stay apart for children with a colour-vision deficiency.
inline constexpr std::array<BallColour, 6> kBallColours{{
    {"red", 0xF8051B},
    {"yellow", 0xFFD705},
    {"green", 0x00A17E},
    {"sky", 0x39F6FF},
    {"blue", 0x2936AA},
    {"purple", 0xBC5FFD},
}};

inline constexpr std::array<std::string_view, 6> kBallShapes{
    "circle", "square", "triangle", "star", "heart", "diamond",
};

inline constexpr int kLookCount = 36;

// 1-based shape and colour of look f.
constexpr int lookShape(int look) { return (look - 1) / 6 + 1; }
constexpr int lookColour(int look) { return (look - 1) % 6 + 1; }

} // namespace assets
