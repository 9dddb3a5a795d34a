/*
 * Turns 0xRRGGBB colours into distances that can be compared with a limit. seenAs decodes a colour
 * to linear light, applies a vision matrix and converts the result to Lab, in that order because
 * the matrices hold for linear light only. smallestDistance does this for both colours of each
 * pair and keeps the lowest deltaE2000. The functions share no state beyond the constant matrices.
 */
#pragma once
// Colour measurement for the palette checks: sRGB -> CIELAB (D65),
// CIEDE2000, and the Machado, Oliveira and Fernandes (2009) full-severity
// simulations of dichromacy, applied in linear RGB as the paper defines them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace colour {

// L runs from 0 for black to 100 for white; a and b are signed and close to 0 for greys.
struct Lab { double L, a, b; };
using Mat3 = std::array<std::array<double, 3>, 3>;
using Rgb = std::array<double, 3>; // linear, 0..1

inline double srgbToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline Rgb linearFromHex(std::uint32_t hex) {
    return {srgbToLinear(((hex >> 16) & 0xFF) / 255.0), srgbToLinear(((hex >> 8) & 0xFF) / 255.0),
            srgbToLinear((hex & 0xFF) / 255.0)};
}

inline Lab labFromLinear(Rgb c) {
    // The vision matrices can leave the range: pure red through kProtanopia has a blue of
    // -0.003882, which becomes 0 here.
    for (double& v : c) v = std::clamp(v, 0.0, 1.0); // what a display can show
    const double X = 0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2];
    const double Y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    const double Z = 0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2];
    auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        // A cube root, with a straight line near black where the root would be too steep. Both
        // give 6/29 at the joint, so there is no jump.
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    // Dividing by the white point makes white come out as L 100 with a and b at 0.
    const double fx = f(X / 0.95047), fy = f(Y / 1.0), fz = f(Z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

inline Rgb transform(const Mat3& m, const Rgb& c) {
    Rgb r{};
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2];
    return r;
}

inline const Mat3 kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// The rows of each matrix add up to 1 within rounding, so greys stay grey in every simulation.
inline const Mat3 kProtanopia{{{0.152286, 1.052583, -0.204868},
                               {0.114503, 0.786281, 0.099216},
                               {-0.003882, -0.048116, 1.051998}}};
inline const Mat3 kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                 {0.280085, 0.672501, 0.047413},
                                 {-0.011820, 0.042940, 0.968881}}};
inline const Mat3 kTritanopia{{{1.255528, -0.076749, -0.178779},
                               {-0.078411, 0.930809, 0.147602},
                               {0.004733, 0.691367, 0.303900}}};

inline Lab seenAs(const Mat3& vision, std::uint32_t hex) {
    return labFromLinear(transform(vision, linearFromHex(hex)));
}

// CIEDE2000 with kL = kC = kH = 1 (Sharma, Wu and Dalal 2005).
inline double deltaE2000(const Lab& p, const Lab& q) {
    constexpr double pi = 3.14159265358979323846;
    auto deg = [](double r) { return r * 180.0 / pi; };
    auto rad = [](double d) { return d * pi / 180.0; };
    const double C1 = std::hypot(p.a, p.b), C2 = std::hypot(q.a, q.b);
    const double Cm = (C1 + C2) / 2, Cm7 = std::pow(Cm, 7);
    // Stretches a for dull colours: G is 0.5 at chroma 0, about 0.146 at 25, and nears 0 for vivid
    // ones.
    const double G = 0.5 * (1 - std::sqrt(Cm7 / (Cm7 + std::pow(25.0, 7))));
    const double a1 = (1 + G) * p.a, a2 = (1 + G) * q.a;
    const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = c2 - c1;
    double dh = 0;
    // A grey has no hue, so its hue difference stays 0. Otherwise the shorter way round is taken:
    // from 350 to 10 degrees is -340, which becomes 20.
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2));
    const double Lm = (p.L + q.L) / 2, cm = (c1 + c2) / 2;
    // If one colour is grey its hue is 0 or carries no weight, so the sum stands undivided. For
    // 350 and 10 the mean is (360 - 360) / 2 = 0, where a plain average would give 180, the
    // opposite hue.
    double hm = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::abs(h1 - h2) <= 180) hm = (h1 + h2) / 2;
        else hm = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double T = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
                     0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    // Peaks at hue 275, in the blues, and fades quickly to either side; it drives the term that
    // ties chroma and hue together.
    const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double cm7 = std::pow(cm, 7);
    const double Rc = 2 * std::sqrt(cm7 / (cm7 + std::pow(25.0, 7)));
    const double Sl = 1 + 0.015 * (Lm - 50) * (Lm - 50) / std::sqrt(20 + (Lm - 50) * (Lm - 50));
    const double Sc = 1 + 0.045 * cm, Sh = 1 + 0.015 * cm * T;
    const double Rt = -std::sin(rad(2 * dTheta)) * Rc;
    return std::sqrt(std::pow(dL / Sl, 2) + std::pow(dC / Sc, 2) + std::pow(dH / Sh, 2) +
                     Rt * (dC / Sc) * (dH / Sh));
}

// Smallest distance between any two of the colours as the given vision sees them.
template <std::size_t N>
double smallestDistance(const std::array<std::uint32_t, N>& hex, const Mat3& vision) {
    // Also the result for fewer than two colours, where there is no pair to compare.
    double best = 1e9;
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            best = std::min(best, deltaE2000(seenAs(vision, hex[i]), seenAs(vision, hex[j])));
    return best;
}

} // namespace colour
