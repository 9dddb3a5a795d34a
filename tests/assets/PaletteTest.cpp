// The ball colours must stay apart for every child: at least 20 CIEDE2000
// between any two, seen normally and with each kind of dichromacy.
#include <gtest/gtest.h>

#include <sstream>

#include "assets/ColourMath.hpp"
#include "assets/Palette.hpp"

namespace {

using colour::Lab;

// Published reference pairs for CIEDE2000 (Sharma, Wu and Dalal 2005),
// chosen to exercise the hue-rotation term, the hue wrap and plain lightness.
struct RefPair { Lab a, b; double expected; };
const RefPair kSharma[] = {
    {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
    {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
    {{50, 0, 0}, {50, -1, 2}, 2.3669},
    {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
    {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
    {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
    {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
};

TEST(ColourMath, DeltaE2000MatchesPublishedPairsBothWays) {
    for (const auto& p : kSharma) {
        EXPECT_NEAR(colour::deltaE2000(p.a, p.b), p.expected, 1e-4)
            << "L " << p.a.L << " a " << p.a.a << " b " << p.a.b;
        EXPECT_NEAR(colour::deltaE2000(p.b, p.a), p.expected, 1e-4);
    }
}

struct Vision { const char* name; const colour::Mat3* m; };
const Vision kVisions[] = {
    {"normal", &colour::kIdentity},
    {"protanopia", &colour::kProtanopia},
    {"deuteranopia", &colour::kDeuteranopia},
    {"tritanopia", &colour::kTritanopia},
};

TEST(ColourMath, SimulationsKeepGreysGrey) {
    // Each row of a Machado matrix sums to one, so white and grey are unchanged;
    // a mistyped entry shows up here as a tinted grey.
    for (const auto& v : kVisions) {
        for (std::uint32_t grey : {0xFFFFFFu, 0x808080u}) {
            const Lab seen = colour::seenAs(*v.m, grey);
            const Lab plain = colour::seenAs(colour::kIdentity, grey);
            EXPECT_LT(colour::deltaE2000(seen, plain), 0.01) << v.name;
        }
    }
}

TEST(ColourMath, SimulationsMergeTheConfusionsTheyModel) {
    // A red and a green of equal lightness to a dichromat of the red-green
    // kinds, a blue and a green to a tritanope: clearly apart normally,
    // nearly one colour in simulation.
    struct Case { const char* name; const colour::Mat3* m; std::uint32_t p, q; };
    const Case cases[] = {
        {"protanopia", &colour::kProtanopia, 0xC06000, 0x7A8A00},
        {"deuteranopia", &colour::kDeuteranopia, 0xE05030, 0x8A9A20},
        {"tritanopia", &colour::kTritanopia, 0x3080C0, 0x20A090},
    };
    for (const auto& c : cases) {
        const double normal = colour::deltaE2000(colour::seenAs(colour::kIdentity, c.p),
                                                 colour::seenAs(colour::kIdentity, c.q));
        const double seen = colour::deltaE2000(colour::seenAs(*c.m, c.p), colour::seenAs(*c.m, c.q));
        EXPECT_GT(normal, 15) << c.name;
        EXPECT_LT(seen, normal / 2) << c.name;
    }
}

TEST(ColourMath, OkabeItoSixFallShortOfTheBar) {
    // The usual colour-blind-safe six (Okabe-Ito without black and orange)
    // reach only about 12: the measurement must be able to fail.
    const std::array<std::uint32_t, 6> okabeIto{0x56B4E9, 0x009E73, 0xF0E442,
                                                0x0072B2, 0xD55E00, 0xCC79A7};
    double worst = 1e9;
    for (const auto& v : kVisions) worst = std::min(worst, colour::smallestDistance(okabeIto, *v.m));
    EXPECT_GT(worst, 9);
    EXPECT_LT(worst, 15);
}

constexpr double kMinimumDistance = 20;

TEST(Palette, EveryPairOfBallColoursStaysApartForEveryVision) {
    const auto& pal = assets::kBallColours;
    for (const auto& v : kVisions) {
        for (size_t i = 0; i < pal.size(); ++i) {
            for (size_t j = i + 1; j < pal.size(); ++j) {
                const double d = colour::deltaE2000(colour::seenAs(*v.m, pal[i].rgb),
                                                    colour::seenAs(*v.m, pal[j].rgb));
                EXPECT_GE(d, kMinimumDistance)
                    << pal[i].name << " and " << pal[j].name << " under " << v.name;
            }
        }
    }
}

TEST(Palette, ColoursAreSaturatedEnoughToActOn) {
    // Things a child acts on are saturated; a grey would pass the distance
    // check yet read as "no colour".
    for (const auto& c : assets::kBallColours) {
        const Lab lab = colour::seenAs(colour::kIdentity, c.rgb);
        EXPECT_GE(std::hypot(lab.a, lab.b), 40) << c.name;
    }
}

TEST(Palette, LooksCoverEveryShapeAndColourOnce) {
    bool seen[7][7] = {};
    for (int f = 1; f <= assets::kLookCount; ++f) {
        const int s = assets::lookShape(f), c = assets::lookColour(f);
        ASSERT_TRUE(s >= 1 && s <= 6 && c >= 1 && c <= 6) << "look " << f;
        EXPECT_FALSE(seen[s][c]) << "look " << f;
        seen[s][c] = true;
        // The home menu records a shape as its first look (1, 7, ... 31) and a
        // colour as 1..6; a look is their sum less one.
        EXPECT_EQ(f, (1 + (s - 1) * 6) + c - 1);
    }
}

} // namespace
