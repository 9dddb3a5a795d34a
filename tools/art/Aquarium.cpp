/*
 * Draws the aquarium's fish, decorations, treasures, food and item names as SVG pictures, and
 * writes the clip file that places them. The item table decides what is made: fish are built from
 * rows of proportions and colours in kFish, other items by a hand-drawn case per picture number.
 * writeAquariumFamilies reads the names first, writes the pictures, and keeps the boxes of those
 * that are not fish, because the clips' scales and positions are worked out from them. The picture
 * number ties everything together, serving as drawing case, key of the names and frame number in
 * the clips. A missing drawing, name or life throws, which ends the run.
 */
#include "Aquarium.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Svg.hpp"
#include "classes/waterGame/AquariumItems.hpp"
#include "TextOutline.hpp"

namespace art {
namespace {

namespace fs = std::filesystem;
using u32 = std::uint32_t;

std::string n(double v) { return svgNum(v); }

// k is taken from 1 before it goes to mix, so here a smaller k means darker, while in light() a
// larger k means lighter.
u32 dark(u32 c, double k = 0.6) { return mix(c, 0x000000, 1 - k); }
u32 light(u32 c, double k = 0.4) { return mix(c, 0xFFFFFF, k); }
// The dead look: the colours fade toward a soft grey-blue.
u32 faded(u32 c) { return mix(c, 0xB8C4CC, 0.6); }

// Runs from the top to the bottom of whatever shape uses it, since SVG measures a gradient by the
// shape's own box unless told otherwise. The id has to be unique within its picture.
std::string grad(const std::string& id, u32 top, u32 bottom) {
    return "<linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
           hex(top) + "\"/><stop offset=\"1\" stop-color=\"" + hex(bottom) + "\"/></linearGradient>";
}

// Starts with a space because callers append it directly after a closing quote. The fill is text
// so that it can be a colour, "none" or a url(#id) reference, while the stroke is a plain colour
// number.
std::string paint(const std::string& fill, u32 stroke, double w) {
    return " fill=\"" + fill + "\" stroke=\"" + hex(stroke) + "\" stroke-width=\"" + n(w) +
           "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
}

// A branch drawn as a wide dark stroke with a narrower light one on top, so
// it has an outline without being a closed shape.
std::string tube(const std::string& d, u32 rim, double rimWidth, u32 core, double coreWidth) {
    // The rim shows by half the difference of the widths: the coral's 26 and 17 leave 4.5 on each
    // side. With several branches in one d, the rims are all painted before the cores, so the
    // branches merge without dark lines across their joints.
    return "<path d=\"" + d + "\"" + paint("none", rim, rimWidth) + "/><path d=\"" + d + "\"" +
           paint("none", core, coreWidth) + "/>";
}

// ------------------------------------------------------------------ fish

enum Tail { FAN, FORK, ROUND, SWORD, VEIL };
// These enums are unscoped and share one namespace, so a fin kind cannot reuse a tail's name;
// hence VEILFIN beside VEIL.
enum Fin { NONE, SMALL, TALL, LONG, VEILFIN };
enum Pattern { PLAIN, BANDS, STRIPE, SPOTS, EYEBAND, WAVES, ZEBRA };

// One row of kFish. The rows are positional, so a new field belongs at the end with a default, or
// every row has to change.
struct FishLook {
    // L and H are the body's full length and height. nose is the share of half the height at which
    // the front curve's control points stand, so a larger value gives a blunter head. root is half
    // the body's thickness where the tail joins.
    double L, H, nose, root;
    Tail tail;
    // The tail's length and half its height, before the factors that each tail shape applies to
    // them in tailPath.
    double T, TH;
    Fin dorsal, anal;
    Pattern pattern;
    // How many marks the pattern has. For EYEBAND it is only a switch between two flank marks, and
    // WAVES needs at least 2.
    int count;
    // top and bottom are the ends of the body's gradient, and the outline is darkened from bottom.
    // A mark of 0 means no colour of its own, so black cannot be asked for with 0.
    u32 top, bottom, fin, mark;
    bool whiskers = false, spikes = false;
};

// Frame k of the fish clip is species k; each differs in outline and colour.
const FishLook kFish[13] = {
    {96, 66, 0.62, 10, FAN, 42, 34, SMALL, NONE, PLAIN, 0, 0xFFC36B, 0xFF7A1F, 0xFF9A3C, 0},            // goldfish
    {100, 58, 0.6, 11, ROUND, 26, 24, SMALL, SMALL, BANDS, 3, 0xFFA23C, 0xF06A00, 0xFF8A1E, 0xFFFFFF},   // clownfish
    {70, 40, 0.55, 8, VEIL, 56, 40, SMALL, NONE, SPOTS, 5, 0xB6F0E6, 0x45C4B4, 0xB07CFF, 0x7A4CE0},      // guppy
    {66, 86, 0.5, 8, FORK, 28, 26, TALL, TALL, BANDS, 3, 0xFFF6C0, 0xF2D14B, 0xF5DE7A, 0x6A5A34},        // angelfish
    {84, 76, 0.82, 9, ROUND, 22, 20, SMALL, NONE, SPOTS, 6, 0xFFEDA8, 0xEFC14A, 0xF5CF6A, 0xB07A2A},     // pufferfish
    {104, 66, 0.6, 10, FORK, 34, 30, LONG, LONG, EYEBAND, 0, 0x6BB2FF, 0x2158D6, 0xFFD23F, 0x1A2C6B},    // blue tang
    {96, 40, 0.45, 8, FORK, 30, 22, SMALL, SMALL, STRIPE, 0, 0x6FD0FF, 0xFF5A5A, 0xC8E8F8, 0x3FF0FF},    // neon tetra
    {80, 50, 0.58, 9, VEIL, 64, 50, VEILFIN, VEILFIN, PLAIN, 0, 0xF0628F, 0xA8174F, 0xFF7FAE, 0},       // betta
    {100, 42, 0.5, 8, FORK, 32, 24, SMALL, SMALL, ZEBRA, 3, 0xFFFBEA, 0xEDE6C8, 0xF2EBCF, 0x3A5BD9},     // zebra fish
    {124, 50, 0.85, 10, ROUND, 30, 24, SMALL, LONG, SPOTS, 7, 0xC9B89E, 0x7E6A55, 0xA89478, 0x5E4C3A, true}, // catfish
    {96, 48, 0.55, 9, SWORD, 40, 26, SMALL, SMALL, STRIPE, 0, 0xA8EA78, 0x3FAF3A, 0xFFB13B, 0xE84A3A},   // swordtail
    {92, 92, 0.86, 9, ROUND, 24, 24, LONG, LONG, WAVES, 4, 0xFF9A6A, 0xE0502A, 0xFF8A5C, 0x3FA9E6},      // discus
    {84, 78, 0.6, 9, ROUND, 24, 24, LONG, LONG, EYEBAND, 1, 0xFFF8C8, 0xFFD23F, 0xFFE27A, 0x2A2A3A},     // butterfly fish
};

// How far a fin may rise above the body, for fishBox. Each value lies a little above the highest
// control point in finPath (44 for the tall kinds, 20 for SMALL, 18 for LONG), and a curve never
// leaves the hull of its control points. Raise it along with any fin made taller there.
double finHeight(Fin fin) { return fin == TALL || fin == VEILFIN ? 46 : fin == NONE ? 0 : 22; }

// The box around a fish, live or dead (the dead one is turned a little).
struct Box {
    double x, y, w, h;
};
// Takes in the widest points of tail, fins and barbels with a margin, and is used both as the
// picture's viewBox and to fit the fish into the item clip. It has to follow changes in tailPath,
// finPath and the whiskers.
Box fishBox(const FishLook& f) {
    // Indexed by Tail, so it must keep the enum's order. The values are the largest multiples of T
    // that tailPath goes out to, such as 1.6 for the sword.
    const double reach[] = {1.0, 1.0, 1.2, 1.6, 1.05};
    // For the goldfish, left is -48 + 6 - 42 - 6 = -90 and right is 48 + 6 = 54. The first 6 is
    // the overlap of tail and body in tailPath. Barbels end 18 units past the nose, hence 22 for a
    // fish with whiskers.
    const double left = -f.L / 2 + 6 - f.T * reach[f.tail] - 6, right = f.L / 2 + (f.whiskers ? 22 : 6);
    const double tail = f.tail == VEIL ? f.TH * 1.3 : f.tail == SWORD ? f.TH * 1.2 : f.TH * 1.1;
    // The last 16 leave room for the dead fish's tilt: 8 degrees move a point 90 units out by
    // about 12.5. The goldfish gets 33 + 22 + 16 = 71.
    const double half = std::max({f.H / 2 + finHeight(f.dorsal), f.H / 2 + finHeight(f.anal), tail, f.H / 2 + 10}) + 16;
    // The box is as high above y = 0 as below it, so a fish flipped belly up still fits, and
    // placeFish needs no y offset. The goldfish's box is x -98, y -71, 160 wide and 142 high.
    return {std::floor(left - 8), -std::ceil(half), std::ceil(right - left + 16), 2 * std::ceil(half)};
}

// Starts at the nose, runs over the back to the tail's root and returns along the belly, the
// mirror image of the back. At the nose the control points lie straight above and below it, which
// makes the head round instead of pointed. fishSvg uses the same path for the clip, the fill and
// the outline, so the three agree.
std::string bodyPath(const FishLook& f) {
    const double a = f.L / 2, h = f.H / 2, t = f.root, k = f.nose;
    std::ostringstream d;
    d << "M" << n(a) << " 0C" << n(a) << " " << n(-h * k) << " " << n(a * 0.35) << " " << n(-h) << " 0 " << n(-h)
      << "C" << n(-a * 0.5) << " " << n(-h) << " " << n(-a * 0.92) << " " << n(-h * 0.45) << " " << n(-a) << " "
      << n(-t) << "L" << n(-a) << " " << n(t) << "C" << n(-a * 0.92) << " " << n(h * 0.45) << " " << n(-a * 0.5)
      << " " << n(h) << " 0 " << n(h) << "C" << n(a * 0.35) << " " << n(h) << " " << n(a) << " " << n(h * k) << " "
      << n(a) << " 0Z";
    return d.str();
}

std::string tailPath(const FishLook& f) {
    // The tail starts 6 units inside the body. fishSvg paints the body later, and this overlap is
    // what hides the joint.
    const double x0 = -f.L / 2 + 6, t = f.root, T = f.T, H = f.TH;
    std::ostringstream d;
    switch (f.tail) {
    case FAN:
        d << "M" << n(x0) << " " << n(-t) << "C" << n(x0 - T * 0.5) << " " << n(-H) << " " << n(x0 - T) << " "
          << n(-H * 1.1) << " " << n(x0 - T) << " " << n(-H * 0.7) << "Q" << n(x0 - T * 0.6) << " 0 " << n(x0 - T)
          << " " << n(H * 0.7) << "C" << n(x0 - T) << " " << n(H * 1.1) << " " << n(x0 - T * 0.5) << " " << n(H)
          << " " << n(x0) << " " << n(t) << "Z";
        break;
    case FORK:
        // The curve between the tips bends toward a control point at 0.55 T and passes through
        // 0.775 T on the middle line, which is the depth of the notch.
        d << "M" << n(x0) << " " << n(-t) << "L" << n(x0 - T) << " " << n(-H) << "Q" << n(x0 - T * 0.55) << " 0 "
          << n(x0 - T) << " " << n(H) << "L" << n(x0) << " " << n(t) << "Z";
        break;
    case ROUND:
        d << "M" << n(x0) << " " << n(-t) << "C" << n(x0 - T * 0.6) << " " << n(-H) << " " << n(x0 - T * 1.2) << " "
          << n(-H * 0.6) << " " << n(x0 - T * 1.2) << " 0C" << n(x0 - T * 1.2) << " " << n(H * 0.6) << " "
          << n(x0 - T * 0.6) << " " << n(H) << " " << n(x0) << " " << n(t) << "Z";
        break;
    case SWORD:
        // The one lopsided tail: the upper lobe stops at 0.7 T while the lower one runs out to 1.6
        // T and down to 1.15 TH. fishBox allows for both.
        d << "M" << n(x0) << " " << n(-t) << "L" << n(x0 - T * 0.7) << " " << n(-H) << "Q" << n(x0 - T * 0.45)
          << " 0 " << n(x0 - T * 1.6) << " " << n(H * 0.9) << "L" << n(x0 - T * 1.5) << " " << n(H * 1.15) << "L"
          << n(x0) << " " << n(t) << "Z";
        break;
    case VEIL:
        d << "M" << n(x0) << " " << n(-t) << "C" << n(x0 - T * 0.4) << " " << n(-H * 1.2) << " " << n(x0 - T) << " "
          << n(-H * 1.3) << " " << n(x0 - T * 1.05) << " " << n(-H * 0.5) << "Q" << n(x0 - T * 0.8) << " 0 "
          << n(x0 - T * 1.05) << " " << n(H * 0.5) << "C" << n(x0 - T) << " " << n(H * 1.3) << " " << n(x0 - T * 0.4)
          << " " << n(H * 1.2) << " " << n(x0) << " " << n(t) << "Z";
        break;
    }
    // A new Tail value needs a case above, a factor in fishBox's reach table and, if it stands
    // higher than 1.1 TH, one in its tail height too.
    return d.str();
}

// A fin on the back (sign -1) or the belly (sign 1).
std::string finPath(const FishLook& f, Fin fin, double sign) {
    const double a = f.L / 2, h = f.H / 2;
    std::ostringstream d;
    // Heights below are written as positive distances away from the body's middle line, and sign
    // turns them to the back or the belly. One set of numbers so serves both fins.
    auto P = [&](double x, double y) { return n(x) + " " + n(sign * y); };
    switch (fin) {
    case NONE:
        return "";
    // Like the other fins it begins and ends at less than h, inside the body's height, so that the
    // body painted afterwards covers its base.
    case SMALL:
        d << "M" << P(a * 0.15, h * 0.9) << "Q" << P(-a * 0.05, h + 20) << " " << P(-a * 0.45, h + 14) << "L"
          << P(-a * 0.5, h * 0.8) << "Z";
        break;
    case TALL:
        d << "M" << P(a * 0.25, h * 0.85) << "Q" << P(-a * 0.1, h + 30) << " " << P(-a * 0.7, h + 44) << "Q"
          << P(-a * 0.55, h * 0.9) << " " << P(-a * 0.6, h * 0.6) << "Z";
        break;
    case LONG:
        d << "M" << P(a * 0.45, h * 0.82) << "Q" << P(a * 0.1, h + 18) << " " << P(-a * 0.6, h + 12) << "Q"
          << P(-a * 0.95, h * 0.8) << " " << P(-a * 0.85, h * 0.45) << "Z";
        break;
    // Trails back to 1.25 a, past the body's end at -a and over the tail, unlike the other fins.
    case VEILFIN:
        d << "M" << P(a * 0.3, h * 0.85) << "C" << P(0, h + 34) << " " << P(-a * 0.8, h + 44) << " "
          << P(-a * 1.25, h + 20) << "Q" << P(-a * 0.9, h * 0.9) << " " << P(-a * 0.8, h * 0.5) << "Z";
        break;
    }
    return d.str();
}

// The marks ignore the body's outline and may run past it; fishSvg puts them inside a group
// clipped to bodyPath. Anything drawn outside that group would show beyond the fish.
std::string patternSvg(const FishLook& f, u32 mark) {
    const double a = f.L / 2, h = f.H / 2;
    std::string s;
    const std::string m = hex(mark), md = hex(dark(mark, 0.55));
    switch (f.pattern) {
    case PLAIN:
        break;
    case BANDS:
        for (int i = 0; i < f.count; ++i) {
            // Spreads the bands over 0.8 of the length from just behind the head. The clownfish,
            // with L = 100 and three bands, gets them at x = 21, -5.7 and -32.3.
            const double x = a * 0.42 - i * (f.L * 0.8 / f.count);
            s += "<path d=\"M" + n(x) + " " + n(-h - 4) + "Q" + n(x - 10) + " 0 " + n(x) + " " + n(h + 4) + "\"" +
                 paint("none", mark, 10) + "/>";
        }
        break;
    case STRIPE:
        s += "<path d=\"M" + n(a * 0.55) + " " + n(-h * 0.15) + "Q0 " + n(-h * 0.3) + " " + n(-a) + " " + n(-h * 0.05) +
             "\"" + paint("none", mark, 7) + "/>";
        break;
    case SPOTS:
        for (int i = 0; i < f.count; ++i) {
            // Spots go toward the tail four to a row, even ones above the middle and odd ones
            // below. i / 4 is a whole-number division that starts a second row, set back and 8
            // lower. The guppy's fifth spot (i = 4, a = 35, h = 20) lands at x = 10.5 - 7 = 3.5, y
            // = -7 + 8 = 1.
            const double x = a * 0.3 - (i % 4) * a * 0.38 - (i / 4) * a * 0.2, y = (i % 2 ? 0.3 : -0.35) * h + (i / 4) * 8;
            s += "<circle cx=\"" + n(x) + "\" cy=\"" + n(y) + "\" r=\"" + n(4 + (i % 3)) + "\" fill=\"" + m + "\"/>";
        }
        break;
    case EYEBAND:
        // The band crosses the head near the eye, which fishSvg paints later and so keeps whole on
        // top of it.
        s += "<path d=\"M" + n(a * 0.52) + " " + n(-h - 4) + "Q" + n(a * 0.36) + " 0 " + n(a * 0.5) + " " + n(h + 4) +
             "\"" + paint("none", mark, 12) + " opacity=\"0.85\"/>";
        // A non-zero count gives one round spot toward the tail, as on the butterfly fish; zero
        // gives the curved flank line of the blue tang.
        if (f.count) s += "<circle cx=\"" + n(-a * 0.45) + "\" cy=\"" + n(-h * 0.35) + "\" r=\"7\" fill=\"" + m + "\"/>";
        else
            s += "<path d=\"M" + n(a * 0.2) + " " + n(-h * 0.55) + "C" + n(-a * 0.2) + " " + n(-h * 0.9) + " " +
                 n(-a * 0.7) + " " + n(-h * 0.2) + " " + n(-a * 0.2) + " " + n(h * 0.1) + "\"" + paint("none", mark, 9) +
                 "/>";
        break;
    case WAVES:
        for (int i = 0; i < f.count; ++i) {
            // Spaces the lines evenly from -0.6 h to 0.6 h. It divides by count - 1, so a single
            // wave is not possible. The discus, with h = 46 and four waves, has them at -27.6,
            // -9.2, 9.2 and 27.6.
            const double y = -h * 0.6 + i * (h * 1.2 / (f.count - 1));
            // Each t repeats the curve before it with its bend mirrored, so one q and three t make
            // a wave 96 units long.
            s += "<path d=\"M" + n(a * 0.6) + " " + n(y) + "q-12 -6 -24 0t-24 0t-24 0t-24 0\"" + paint("none", mark, 4) +
                 " opacity=\"0.9\"/>";
        }
        break;
    case ZEBRA:
        for (int i = 0; i < f.count; ++i) {
            // The steps are fixed at 0.45 h, not derived from count, so the lines are centred on
            // the body only when there are three of them.
            const double y = -h * 0.45 + i * h * 0.45;
            s += "<path d=\"M" + n(a * 0.5) + " " + n(y) + "L" + n(-a) + " " + n(y) + "\"" + paint("none", mark, 6) + "/>";
        }
        break;
    }
    (void)md;
    return s;
}

// A fish facing right, centred on its body. Dead: belly up, faded, crossed eyes.
std::string fishSvg(int species, bool dead) {
    // Species count from 1 and the table from 0. The static_assert in writeAquariumFamilies keeps
    // the highest fish number within the table.
    const FishLook& f = kFish[species - 1];
    // Fades a colour for the dead fish and passes it through for the live one. The rims below are
    // darkened from the faded colour, so the outlines pale along with the body.
    auto C = [&](u32 c) { return dead ? faded(c) : c; };
    const double a = f.L / 2, h = f.H / 2;
    // Prefix of this picture's ids, such as f3 live and f3d dead, followed by b for the body's
    // gradient, f for the fins' and c for the clip.
    const std::string id = "f" + std::to_string(species) + (dead ? "d" : "");
    const Box box = fishBox(f);
    std::string s = svgOpen(box.x, box.y, box.w, box.h);
    s += "<defs>" + grad(id + "b", C(f.top), C(f.bottom)) + grad(id + "f", C(light(f.fin, 0.2)), C(f.fin)) +
         "<clipPath id=\"" + id + "c\"><path d=\"" + bodyPath(f) + "\"/></clipPath></defs>\n";
    // SVG applies the rightmost transform first: the fish is turned with its nose up by 8 degrees,
    // then flipped, so it ends belly up with the nose dipping. The group is closed at the end
    // under the same condition.
    if (dead) s += "<g transform=\"scale(1 -1) rotate(-8)\">";
    const u32 rim = dark(C(f.bottom), 0.55), finRim = dark(C(f.fin), 0.55);
    // Tail and fins come before the body, which then covers the ends that reach into it.
    s += "<path d=\"" + tailPath(f) + "\"" + paint("url(#" + id + "f)", finRim, 3.5) + "/>\n";
    if (f.dorsal != NONE) s += "<path d=\"" + finPath(f, f.dorsal, -1) + "\"" + paint("url(#" + id + "f)", finRim, 3.5) + "/>\n";
    if (f.anal != NONE) s += "<path d=\"" + finPath(f, f.anal, 1) + "\"" + paint("url(#" + id + "f)", finRim, 3.5) + "/>\n";
    if (f.whiskers)
        s += "<path d=\"M" + n(a - 4) + " 6q14 4 22 16M" + n(a - 6) + " 9q8 8 10 22\"" + paint("none", rim, 3) + "/>\n";
    if (f.spikes)
        for (int i = 0; i < 9; ++i) {
            const double ang = -2.6 + i * 0.65;
            const double cx = std::cos(ang) * a * 0.98, cy = std::sin(ang) * h * 0.98;
            s += "<path d=\"M" + n(cx) + " " + n(cy) + "l" + n(std::cos(ang) * 9) + " " + n(std::sin(ang) * 9) + "\"" +
                 paint("none", rim, 3.5) + "/>";
        }
    // The body is painted in three passes: fill, clipped pattern, outline. The outline has to be
    // last to cover the edge where the pattern is cut off.
    s += "<path d=\"" + bodyPath(f) + "\" fill=\"url(#" + id + "b)\"/>\n";
    // Without a mark colour of its own the species falls back on bottom; this applies to the rows
    // whose mark is 0, such as the goldfish.
    s += "<g clip-path=\"url(#" + id + "c)\">" + patternSvg(f, C(f.mark ? f.mark : f.bottom)) + "</g>\n";
    s += "<path d=\"" + bodyPath(f) + "\"" + paint("none", rim, 4) + "/>\n";
    // belly light and a pectoral fin
    s += "<ellipse cx=\"" + n(a * 0.05) + "\" cy=\"" + n(-h * 0.45) + "\" rx=\"" + n(a * 0.45) + "\" ry=\"" +
         n(h * 0.18) + "\" fill=\"#FFFFFF\" opacity=\"0.28\"/>\n";
    s += "<path d=\"M" + n(a * 0.2) + " " + n(h * 0.15) + "q-16 4 -22 18q14 0 22 -10z\"" +
         paint("url(#" + id + "f)", finRim, 3) + "/>\n";
    // The eye is 13% of the body's height, held between 6.5 and 10. The goldfish gets 8.58, the
    // neon tetra is raised from 5.2 to 6.5 and the discus lowered from 11.96 to 10.
    const double ex = a * 0.52, ey = -h * 0.22, er = std::max(6.5, std::min(10.0, f.H * 0.13));
    if (!dead) {
        s += "<circle cx=\"" + n(ex) + "\" cy=\"" + n(ey) + "\" r=\"" + n(er) + "\" fill=\"#FFFFFF\" stroke=\"" +
             hex(dark(rim, 0.7)) + "\" stroke-width=\"2\"/>";
        // Pupil and highlight are moved toward the nose by parts of er, so they keep their place
        // in the eye at any size.
        s += "<circle cx=\"" + n(ex + er * 0.25) + "\" cy=\"" + n(ey) + "\" r=\"" + n(er * 0.55) + "\" fill=\"#1F2A44\"/>";
        s += "<circle cx=\"" + n(ex + er * 0.4) + "\" cy=\"" + n(ey - er * 0.25) + "\" r=\"" + n(er * 0.2) +
             "\" fill=\"#FFFFFF\"/>\n";
        s += "<path d=\"M" + n(a - 12) + " " + n(h * 0.25) + "q5 5 10 0\"" + paint("none", dark(rim, 0.7), 2.5) + "/>\n";
        s += "<circle cx=\"" + n(a * 0.3) + "\" cy=\"" + n(h * 0.25) + "\" r=\"5\" fill=\"#FF8FA0\" opacity=\"0.55\"/>\n";
    } else {
        // With arms of 0.7 er each way, the cross's tips lie about er from its centre, so it fills
        // the space the live eye would take.
        const double k = er * 0.7;
        s += "<path d=\"M" + n(ex - k) + " " + n(ey - k) + "L" + n(ex + k) + " " + n(ey + k) + "M" + n(ex + k) + " " +
             n(ey - k) + "L" + n(ex - k) + " " + n(ey + k) + "\"" + paint("none", 0x3A4656, 3.5) + "/>\n";
        s += "<path d=\"M" + n(a - 12) + " " + n(h * 0.3) + "h9\"" + paint("none", 0x3A4656, 2.5) + "/>\n";
    }
    if (dead) s += "</g>";
    return s + "</svg>\n";
}

// ------------------------------------------------------------------ decorations (origin: the middle of the foot)

struct Picture {
    // The box is more than the viewBox: lifeClip and the item clip compute positions and scales
    // from it. Widening it shrinks the picture in the shop and moves the places where sparkles
    // appear.
    double x, y, w, h; // the viewBox
    std::string body;
};

// pic is the item's picture number. The drawing stands on y = 0 and grows toward negative y, which
// lets the goods clip place it without any offset.
Picture decoration(int pic) {
    // Each case adds its gradients to d and closes the defs element in its return. Short ids like
    // g recur from case to case, which works because each picture is written to a file of its own.
    std::string d = "<defs>";
    std::string s;
    switch (pic) {
    case 15: // castle
        d += grad("g", 0xF4D9E8, 0xC79BB8) + grad("r", 0xFF8A8A, 0xE0505A);
        s += "<path d=\"M-78 0V-110H-50V-90H-30V-150H-4V-128H16V-150H42V-90H58V-110H84V0Z\"" + paint("url(#g)", 0x8A5A7A, 5) + "/>";
        s += "<path d=\"M-92 -110L-64 -150L-36 -110ZM-20 -150L9 -196L38 -150ZM44 -110L71 -150L98 -110Z\"" + paint("url(#r)", 0xA8303A, 5) + "/>";
        s += "<path d=\"M-14 0V-40Q9 -66 32 -40V0Z\" fill=\"#6A3A5A\"/><circle cx=\"9\" cy=\"-100\" r=\"9\" fill=\"#6A3A5A\"/>";
        s += "<rect x=\"-66\" y=\"-80\" width=\"14\" height=\"20\" rx=\"7\" fill=\"#6A3A5A\"/><rect x=\"60\" y=\"-80\" width=\"14\" height=\"20\" rx=\"7\" fill=\"#6A3A5A\"/>";
        s += "<path d=\"M9 -196V-222L30 -214L9 -206\"" + paint("#FFD23F", 0xA87A00, 3) + "/>";
        // The box ends at -226 + 232 = 6, just below the foot, so that the outline along the
        // ground is not cut off. The other decorations leave 4 or 6 units in the same way.
        return {-100, -226, 200, 232, d + "</defs>" + s};
    case 16: // coral
        d += grad("g", 0xFF9AB0, 0xE8506E);
        s += tube("M-8 0C-10 -30 -8 -50 -30 -70C-46 -86 -52 -104 -48 -126M-14 -58C-40 -60 -56 -74 -66 -96M-2 -40C10 -70 20 -80 24 -120M22 -96C40 -104 50 -118 52 -138M18 -70C40 -70 58 -60 68 -76",
                  0xB02A4A, 26, 0xFF7A96, 17);
        // The dots repeat the end points of four branches in the path above, so they have to move
        // with them.
        s += "<g fill=\"#FFD0DA\"><circle cx=\"-48\" cy=\"-126\" r=\"4\"/><circle cx=\"52\" cy=\"-138\" r=\"4\"/><circle cx=\"24\" cy=\"-120\" r=\"4\"/><circle cx=\"-66\" cy=\"-96\" r=\"4\"/></g>";
        return {-86, -156, 172, 162, d + "</defs>" + s};
    case 17: // pebbles
        d += grad("a", 0xC8D0D8, 0x8A96A4) + grad("b", 0xE8D8B8, 0xB8A078) + grad("c", 0xB8E0C8, 0x6AA888);
        s += "<ellipse cx=\"-30\" cy=\"-22\" rx=\"34\" ry=\"24\"" + paint("url(#a)", 0x5A6674, 4) + "/>";
        s += "<ellipse cx=\"30\" cy=\"-18\" rx=\"28\" ry=\"19\"" + paint("url(#b)", 0x8A6A3A, 4) + "/>";
        s += "<ellipse cx=\"0\" cy=\"-12\" rx=\"22\" ry=\"14\"" + paint("url(#c)", 0x3A7A58, 4) + "/>";
        return {-70, -52, 140, 56, d + "</defs>" + s};
    case 18: // rock arch
        d += grad("g", 0xD8B89A, 0xA07A5A);
        // One outline goes up the outer side and back along the inner one, so the opening is
        // really empty and not a shape painted over the rock.
        s += "<path d=\"M-90 0C-96 -50 -70 -118 0 -120C70 -118 96 -50 90 0H44C46 -40 30 -66 0 -66C-30 -66 -46 -40 -44 0Z\"" + paint("url(#g)", 0x6A4A2A, 5) + "/>";
        s += "<path d=\"M-60 -80q10 -12 24 -14M30 -100q16 4 26 16\"" + paint("none", 0xF0D8BE, 5) + "/>";
        s += "<path d=\"M-90 0q-2 -20 10 -30M90 0q2 -20 -10 -30\"" + paint("none", 0x3FA35A, 8) + "/>";
        return {-100, -126, 200, 132, d + "</defs>" + s};
    case 19: // pirate ship
        d += grad("w", 0xD8A06A, 0x9A6234) + grad("s", 0xFFFDF0, 0xE8DCC0);
        // The mast ends at -70, below the deck line at -78, and the hull painted later hides its
        // foot.
        s += "<path d=\"M-6 -70V-190\"" + paint("none", 0x6A4020, 7) + "/>";
        s += "<path d=\"M-2 -182Q50 -160 46 -110L-2 -100Z\"" + paint("url(#s)", 0xA89878, 4) + "/>";
        s += "<path d=\"M-2 -190L30 -182L-2 -174\"" + paint("#E84A3A", 0xA02A20, 3) + "/>";
        s += "<path d=\"M-112 -78H96L116 -96L104 -40Q80 0 -70 0Q-104 -20 -112 -78Z\"" + paint("url(#w)", 0x5A3418, 5) + "/>";
        s += "<path d=\"M-100 -56H100M-86 -30H90\"" + paint("none", 0x7A4A24, 4) + "/>";
        s += "<g fill=\"#3A2410\"><circle cx=\"-60\" cy=\"-44\" r=\"7\"/><circle cx=\"-20\" cy=\"-44\" r=\"7\"/><circle cx=\"20\" cy=\"-44\" r=\"7\"/><circle cx=\"60\" cy=\"-44\" r=\"7\"/></g>";
        return {-122, -196, 244, 202, d + "</defs>" + s};
    case 20: // seaweed
        d += grad("g", 0x8AE07A, 0x2F9A48);
        s += "<path d=\"M-14 0C-30 -40 6 -70 -14 -110C-30 -140 -6 -170 -16 -196C4 -176 -4 -150 6 -120C22 -80 -8 -50 8 0Z\"" + paint("url(#g)", 0x1F6A30, 4) + "/>";
        s += "<path d=\"M14 0C2 -30 30 -60 18 -96C12 -116 26 -132 22 -150C40 -128 30 -110 38 -90C48 -56 26 -30 32 0Z\"" + paint("url(#g)", 0x1F6A30, 4) + "/>";
        s += "<path d=\"M-40 0C-52 -24 -32 -48 -44 -76C-26 -58 -30 -30 -24 0Z\"" + paint("url(#g)", 0x1F6A30, 4) + "/>";
        return {-56, -202, 110, 208, d + "</defs>" + s};
    case 21: // diver's helmet
        d += grad("g", 0xFFD98A, 0xD49A2A) + grad("w", 0xC8F0FF, 0x6AB8E0);
        s += "<path d=\"M-56 0V-22H56V0Z\"" + paint("url(#g)", 0x8A5A10, 5) + "/>";
        s += "<circle cx=\"0\" cy=\"-66\" r=\"50\"" + paint("url(#g)", 0x8A5A10, 5) + "/>";
        s += "<circle cx=\"0\" cy=\"-66\" r=\"26\"" + paint("url(#w)", 0x8A5A10, 6) + "/>";
        s += "<circle cx=\"-44\" cy=\"-80\" r=\"10\"" + paint("url(#w)", 0x8A5A10, 4) + "/><circle cx=\"44\" cy=\"-80\" r=\"10\"" + paint("url(#w)", 0x8A5A10, 4) + "/>";
        s += "<path d=\"M-10 -76q6 -8 14 -6\"" + paint("none", 0xFFFFFF, 4) + "/>";
        return {-64, -122, 128, 128, d + "</defs>" + s};
    case 22: // anemone
        d += grad("g", 0xD8A0FF, 0x9A50D8) + grad("b", 0xFFB07A, 0xE8742A);
        for (int i = 0; i < 9; ++i) {
            // Nine arms at x from -48 to 48, with a sine giving them uneven tops between about -54
            // and -86. They start at half their x and end at 1.1 times it, which fans them out;
            // the base painted afterwards covers where they start.
            const double x = -48 + i * 12, top = -70 - 16 * std::sin(i * 0.7);
            s += tube("M" + n(x * 0.5) + " -30Q" + n(x) + " -50 " + n(x * 1.1) + " " + n(top), 0x6A2AA0, 14, 0xC07AF0, 8);
        }
        s += "<path d=\"M-40 0Q-44 -34 0 -36Q44 -34 40 0Z\"" + paint("url(#b)", 0xA04A10, 5) + "/>";
        return {-66, -100, 132, 106, d + "</defs>" + s};
    case 23: // giant clam
        d += grad("g", 0x9AE0F0, 0x3FA0C8) + grad("p", 0xFFFFFF, 0xE8E0F0);
        s += "<path d=\"M-60 0Q-66 -20 -50 -30H50Q66 -20 60 0Z\"" + paint("url(#g)", 0x1F6A8A, 5) + "/>";
        // The pearl goes between the two shells, so the upper one painted next overlaps it and it
        // seems to lie inside.
        s += "<circle cx=\"0\" cy=\"-40\" r=\"14\"" + paint("url(#p)", 0x8A80A0, 3) + "/>";
        s += "<path d=\"M-54 -34C-60 -90 60 -90 54 -34Q0 -52 -54 -34Z\"" + paint("url(#g)", 0x1F6A8A, 5) + "/>";
        s += "<path d=\"M-30 -44L-34 -70M0 -50V-80M30 -44L34 -70\"" + paint("none", 0x1F6A8A, 4) + "/>";
        return {-70, -92, 140, 98, d + "</defs>" + s};
    }
    // A decoration in the item table without a case here stops the run, so no empty picture is
    // written for it.
    throw std::runtime_error("no decoration " + std::to_string(pic));
}

// ------------------------------------------------------------------ further items and food (origin: centre)

std::string star(double r, double k) {
    // Ten points 36 degrees apart, starting straight up and alternating between r and r * k.
    // star(40, 0.5) begins at (0, -40) and goes on to about (11.8, -16.2). The last point is
    // followed by Z, which draws the closing side.
    std::string d = "M";
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * k : r;
        d += n(std::cos(a) * rr) + " " + n(std::sin(a) * rr) + (i < 9 ? "L" : "Z");
    }
    return d;
}

// Draws what is neither fish nor decoration: the food and the treasures. These are drawn around
// the origin, not on a foot, so lifeClip has to lift them to stand on the floor.
Picture item(int pic) {
    std::string d = "<defs>";
    std::string s;
    const u32 stars[5] = {0xFF6A6A, 0xFFD23F, 0x5AA8FF, 0x5AD07A, 0xC07AF0};
    // The five stars share one drawing and differ only in colour: picture 28 takes the first
    // colour and 32 the last. A sixth would need both a colour and a wider range here.
    if (pic >= 28 && pic <= 32) {
        const u32 c = stars[pic - 28];
        d += grad("g", light(c, 0.35), c);
        s += "<path d=\"" + star(40, 0.5) + "\"" + paint("url(#g)", dark(c), 5) + "/>";
        s += "<g fill=\"" + hex(light(c, 0.7)) + "\"><circle cx=\"0\" cy=\"-18\" r=\"3\"/><circle cx=\"12\" cy=\"-2\" r=\"3\"/><circle cx=\"-12\" cy=\"-2\" r=\"3\"/><circle cx=\"0\" cy=\"8\" r=\"3\"/></g>";
        return {-46, -46, 92, 92, d + "</defs>" + s};
    }
    switch (pic) {
    case 14: // fish food: a tub with flakes and a fish on its label
        d += grad("g", 0xFFD98A, 0xF0A02A) + grad("l", 0xFFFFFF, 0xE8F4FF);
        s += "<rect x=\"-30\" y=\"-34\" width=\"60\" height=\"72\" rx=\"12\"" + paint("url(#g)", 0xA0600A, 5) + "/>";
        s += "<rect x=\"-34\" y=\"-44\" width=\"68\" height=\"16\" rx=\"6\"" + paint("#E8503A", 0xA02A1A, 4) + "/>";
        s += "<rect x=\"-22\" y=\"-16\" width=\"44\" height=\"36\" rx=\"8\"" + paint("url(#l)", 0x6A8AA0, 3) + "/>";
        s += "<path d=\"M-12 2c6 -10 16 -10 22 0c-6 10 -16 10 -22 0zM-12 2l-7 -6v12z\"" + paint("#FF8A2A", 0xA04A0A, 2) + "/>";
        s += "<g fill=\"#C86A1A\"><circle cx=\"-14\" cy=\"-52\" r=\"3\"/><circle cx=\"2\" cy=\"-56\" r=\"3\"/><circle cx=\"16\" cy=\"-52\" r=\"3\"/></g>";
        return {-42, -62, 84, 106, d + "</defs>" + s};
    case 25: // pink shell
        d += grad("g", 0xFFD0DC, 0xF08AA8);
        s += "<path d=\"M0 34L-40 -6Q-30 -40 0 -40Q30 -40 40 -6Z\"" + paint("url(#g)", 0xA84A6A, 5) + "/>";
        s += "<path d=\"M0 30L-24 -30M0 30L0 -38M0 30L24 -30\"" + paint("none", 0xC86A8A, 4) + "/>";
        s += "<rect x=\"-10\" y=\"28\" width=\"20\" height=\"12\" rx=\"4\"" + paint("url(#g)", 0xA84A6A, 4) + "/>";
        return {-46, -46, 92, 92, d + "</defs>" + s};
    case 26: // spiral shell: a solid body under the coil, so a finger on its middle finds it
        d += grad("g", 0xFFE8C0, 0xE0A868);
        s += "<path d=\"M-38 24Q-44 -30 4 -36Q40 -36 38 -4Q36 26 6 24Z\" fill=\"#FBE3BC\"/>";
        s += tube("M-38 24Q-44 -30 4 -36Q40 -36 38 -4Q36 26 6 24Q-14 22 -12 4Q-10 -10 4 -10Q16 -10 14 2", 0x8A5A2A, 16, 0xF5C88A, 9);
        s += "<path d=\"M-38 24L-44 40L-20 28\"" + paint("url(#g)", 0x8A5A2A, 4) + "/>";
        return {-48, -46, 96, 92, d + "</defs>" + s};
    case 27: // scallop
        d += grad("g", 0xFFF0A0, 0xF5C040);
        s += "<path d=\"M-40 14Q-48 -34 0 -38Q48 -34 40 14Q20 26 0 22Q-20 26 -40 14Z\"" + paint("url(#g)", 0xA07A10, 5) + "/>";
        s += "<path d=\"M0 20V-34M-14 20L-26 -28M14 20L26 -28M-28 16L-40 -12M28 16L40 -12\"" + paint("none", 0xC89A30, 4) + "/>";
        s += "<path d=\"M-14 22L-18 38H18L14 22\"" + paint("url(#g)", 0xA07A10, 4) + "/>";
        return {-48, -44, 96, 88, d + "</defs>" + s};
    case 33: // pearl
        // Written out by hand because grad() makes only straight gradients; the centre is set up
        // and to the left for a round, lit look.
        d += "<radialGradient id=\"g\" cx=\"0.38\" cy=\"0.35\" r=\"0.7\"><stop offset=\"0\" stop-color=\"#FFFFFF\"/><stop offset=\"1\" stop-color=\"#D8D0F0\"/></radialGradient>";
        s += "<circle r=\"32\"" + paint("url(#g)", 0x8A80B0, 5) + "/><ellipse cx=\"-10\" cy=\"-12\" rx=\"9\" ry=\"6\" fill=\"#FFFFFF\"/>";
        return {-40, -40, 80, 80, d + "</defs>" + s};
    case 34: // pebble
        d += grad("g", 0xD0D8E0, 0x8A96A4);
        s += "<path d=\"M-36 10Q-40 -24 -4 -28Q36 -30 38 2Q40 28 0 28Q-34 30 -36 10Z\"" + paint("url(#g)", 0x56606C, 5) + "/>";
        s += "<path d=\"M-18 -12q10 -6 22 -4\"" + paint("none", 0xF0F4F8, 5) + "/>";
        return {-44, -36, 88, 72, d + "</defs>" + s};
    case 35: // snail
        d += grad("g", 0xFFC890, 0xE88A4A) + grad("b", 0xC8F0A8, 0x7AC85A);
        s += "<path d=\"M-44 26Q-44 12 -20 12H34Q46 12 44 26Z\"" + paint("url(#b)", 0x3F7A2A, 4) + "/>";
        s += "<path d=\"M34 14Q40 -10 40 -20M40 14Q50 -6 54 -14\"" + paint("none", 0x3F7A2A, 4) + "/>";
        s += "<circle cx=\"40\" cy=\"-22\" r=\"4\" fill=\"#1F2A44\"/><circle cx=\"54\" cy=\"-16\" r=\"4\" fill=\"#1F2A44\"/>";
        s += "<circle cx=\"-6\" cy=\"-6\" r=\"28\"" + paint("url(#g)", 0x9A4A1A, 5) + "/>";
        s += "<path d=\"M-6 -6m-16 0a16 16 0 1 1 16 16a10 10 0 1 1 6 -14\"" + paint("none", 0x9A4A1A, 4) + "/>";
        return {-50, -40, 112, 74, d + "</defs>" + s};
    case 36: // marble
        d += "<radialGradient id=\"g\" cx=\"0.35\" cy=\"0.3\" r=\"0.75\"><stop offset=\"0\" stop-color=\"#E8FBFF\"/><stop offset=\"1\" stop-color=\"#5AC8E8\"/></radialGradient>";
        s += "<circle r=\"30\"" + paint("url(#g)", 0x1F7A9A, 5) + "/>";
        s += "<path d=\"M-20 8Q0 -20 20 6Q2 24 -20 8Z\" fill=\"#FF7A5A\" opacity=\"0.8\"/><ellipse cx=\"-10\" cy=\"-14\" rx=\"8\" ry=\"5\" fill=\"#FFFFFF\"/>";
        return {-38, -38, 76, 76, d + "</defs>" + s};
    case 37: // treasure chest
        d += grad("w", 0xD8A06A, 0x9A6234) + grad("g", 0xFFE27A, 0xE8B020);
        s += "<rect x=\"-42\" y=\"-6\" width=\"84\" height=\"44\" rx=\"6\"" + paint("url(#w)", 0x5A3418, 5) + "/>";
        s += "<path d=\"M-42 -6Q-42 -40 0 -40Q42 -40 42 -6Z\"" + paint("url(#w)", 0x5A3418, 5) + "/>";
        s += "<path d=\"M-22 -38V38M22 -38V38\"" + paint("none", 0xE8B020, 6) + "/>";
        s += "<rect x=\"-9\" y=\"-12\" width=\"18\" height=\"20\" rx=\"4\"" + paint("url(#g)", 0x8A6000, 3) + "/>";
        s += "<g fill=\"#FFE27A\" stroke=\"#B88A00\" stroke-width=\"2\"><circle cx=\"-30\" cy=\"-42\" r=\"6\"/><circle cx=\"-16\" cy=\"-46\" r=\"6\"/><circle cx=\"30\" cy=\"-42\" r=\"6\"/></g>";
        // The bottom of this box, -54 + 98 = 44, equals that of chestOpen, -66 + 110. It is the
        // level lifeClip uses to stand the two on the same foot.
        return {-48, -54, 96, 98, d + "</defs>" + s};
    case 38: // crown
        d += grad("g", 0xFFE88A, 0xF0B020);
        s += "<path d=\"M-40 26V-20L-20 0L0 -34L20 0L40 -20V26Z\"" + paint("url(#g)", 0x9A6A00, 5) + "/>";
        s += "<rect x=\"-42\" y=\"16\" width=\"84\" height=\"16\" rx=\"5\"" + paint("url(#g)", 0x9A6A00, 4) + "/>";
        s += "<circle cx=\"0\" cy=\"4\" r=\"7\"" + paint("#E84A6A", 0x9A2040, 3) + "/><circle cx=\"-24\" cy=\"10\" r=\"5\"" +
             paint("#5AA8FF", 0x1F4A9A, 3) + "/><circle cx=\"24\" cy=\"10\" r=\"5\"" + paint("#5AD07A", 0x1F7A3A, 3) + "/>";
        s += "<g fill=\"#FFF6C8\" stroke=\"#9A6A00\" stroke-width=\"3\"><circle cx=\"-40\" cy=\"-24\" r=\"5\"/><circle cx=\"0\" cy=\"-38\" r=\"5\"/><circle cx=\"40\" cy=\"-24\" r=\"5\"/></g>";
        return {-48, -46, 96, 84, d + "</defs>" + s};
    }
    throw std::runtime_error("no item " + std::to_string(pic));
}

std::string pictureSvg(const Picture& p) { return svgOpen(p.x, p.y, p.w, p.h) + p.body + "\n</svg>\n"; }

// ------------------------------------------------------------------ treasures' lives (origin: centre)

// A four-pointed twinkle, white with a warm heart.
Picture sparkle() {
    std::string d = "<defs><radialGradient id=\"g\"><stop offset=\"0\" stop-color=\"#FFFFFF\" stop-opacity=\"0.9\"/>"
                    "<stop offset=\"1\" stop-color=\"#FFF6C8\" stop-opacity=\"0\"/></radialGradient></defs>";
    std::string s = "<circle r=\"22\" fill=\"url(#g)\"/>";
    // The control points lie close to the centre, so the sides curve inward and leave four thin
    // points.
    s += "<path d=\"M0 -24Q4 -4 24 0Q4 4 0 24Q-4 4 -24 0Q-4 -4 0 -24Z\"" + paint("#FFFFFF", 0xE8A010, 3) + "/>";
    s += "<circle r=\"5\" fill=\"#FFD23F\"/>";
    return {-26, -26, 52, 52, d + s};
}

// Soft gold rays round a glow: what shines behind the crown.
Picture rays() {
    std::string d = "<defs><radialGradient id=\"g\"><stop offset=\"0\" stop-color=\"#FFF6C8\" stop-opacity=\"0.95\"/>"
                    "<stop offset=\"1\" stop-color=\"#FFD23F\" stop-opacity=\"0\"/></radialGradient></defs>";
    std::string s = "<g fill=\"#FFE27A\" fill-opacity=\"0.75\">";
    for (int i = 0; i < 12; ++i) {
        // Twelve wedges 30 degrees apart, each about 8 units wide at radius 30 and running to a
        // point at 92, just inside the box's 94. The glow painted after them hides their blunt
        // inner ends.
        const double a = i * M_PI / 6, w = 0.13;
        s += "<path d=\"M" + n(std::cos(a - w) * 30) + " " + n(std::sin(a - w) * 30) + "L" + n(std::cos(a) * 92) + " " +
             n(std::sin(a) * 92) + "L" + n(std::cos(a + w) * 30) + " " + n(std::sin(a + w) * 30) + "Z\"/>";
    }
    s += "</g><circle r=\"54\" fill=\"url(#g)\"/>";
    return {-94, -94, 188, 188, d + s};
}

// A slanted white streak: the gleam that runs over the pearl.
Picture glint() {
    return {-14, -24, 28, 48, "<ellipse rx=\"6\" ry=\"20\" transform=\"rotate(30)\" fill=\"#FFFFFF\" fill-opacity=\"0.9\"/>"};
}

// The treasure chest with its lid thrown back and its gold showing.
Picture chestOpen() {
    std::string d = "<defs>" + grad("w", 0xD8A06A, 0x9A6234) + grad("i", 0x7A4A24, 0x5A3418) + grad("g", 0xFFF0A0, 0xF0B020) + "</defs>";
    std::string s;
    // Painted from back to front: the lid, then the coins, then the chest's front, which covers
    // the lower part of the coins and makes them lie inside.
    s += "<path d=\"M-40 -8L-34 -52Q0 -62 34 -52L40 -8Z\"" + paint("url(#i)", 0x3A2010, 5) + "/>";
    s += "<path d=\"M-34 -52Q0 -62 34 -52\"" + paint("none", 0xE8B020, 5) + "/>";
    s += "<g fill=\"url(#g)\" stroke=\"#B88A00\" stroke-width=\"2\"><circle cx=\"-24\" cy=\"-10\" r=\"9\"/><circle cx=\"-6\" cy=\"-14\" r=\"9\"/>"
         "<circle cx=\"12\" cy=\"-11\" r=\"9\"/><circle cx=\"28\" cy=\"-8\" r=\"8\"/><circle cx=\"2\" cy=\"-24\" r=\"8\"/></g>";
    s += "<rect x=\"-42\" y=\"-6\" width=\"84\" height=\"44\" rx=\"6\"" + paint("url(#w)", 0x5A3418, 5) + "/>";
    s += "<path d=\"M-22 -6V38M22 -6V38\"" + paint("none", 0xE8B020, 6) + "/>";
    s += "<rect x=\"-9\" y=\"-4\" width=\"18\" height=\"16\" rx=\"4\"" + paint("url(#g)", 0x8A6000, 3) + "/>";
    return {-48, -66, 96, 110, d + s};
}

using classes::waterGame::ItemLife;

// The clip a placed treasure shows (its life_mc): frame 1 the treasure at
// rest, standing on the clip's origin; from frame 2 its life, then back to 1.
// `pic` is the treasure's picture (origin at its centre), `art` its name.
std::string lifeClip(int pic, const std::string& art, ItemLife life, const Picture& p) {
    // Puts the bottom edge of the picture's box at y = 0. For the pearl, whose box runs from -40
    // to 40, cy is -40.
    const double cy = -(p.y + p.h); // the picture's centre above the foot
    // Fractions run from the box's top left corner, so (0.5, 0) is the middle of its top edge and
    // a spot keeps its place when a picture is redrawn in another size.
    auto at = [&](double fx, double fy) { // a point of the picture's box, by fraction
        return "x=" + n(p.x + p.w * fx) + " y=" + n(cy + p.y + p.h * fy);
    };
    // The cases below write their key frames as fixed numbers, so a length can only be cut with an
    // eye on them: Creep has a key at 48, Roll at 30 and Shine at 34.
    int frames = 36;
    if (life == ItemLife::Creep || life == ItemLife::Open) frames = 48;
    if (life == ItemLife::Roll) frames = 32;
    if (life == ItemLife::Shine) frames = 45;
    std::ostringstream c;
    // The clip rests on frame 1. Once it is set running from frame 2 it plays through and the last
    // frame sends it back to rest, so a life plays once for each start.
    c << "\nclip aqua.life" << pic << "\n    frames " << frames << "\n    at 1 stop\n    at " << frames
      << " gotoAndStop 1\n";
    // Sparkles that grow and fade, one after another.
    auto sparkles = [&](std::initializer_list<std::pair<double, double>> spots, int from) {
        // Each sparkle begins 6 frames after the one before and lasts 14, cut short at the clip's
        // end: from 2 they cover 2-16, 8-22, 14-28 and 20-34. The last start plus 6 must stay
        // below frames, or the full-size key would no longer come before the closing one.
        int f = from;
        for (auto [fx, fy] : spots) {
            const int end = std::min(frames, f + 14);
            c << "    place " << f << "-" << end << " - aqua.sparkle " << at(fx, fy) << "\n        key " << f
              << " scale=0 alpha=0\n        key " << f + 6 << " scale=1 alpha=1\n        key " << end
              << " scale=0.2 alpha=0\n";
            f += 6;
        }
    };
    // The treasure at rest through the whole clip. Cases that only change its size append key
    // lines directly after it, so nothing else may be written in between.
    const std::string base = "    place all - " + art + " y=" + n(cy) + "\n";
    switch (life) {
    case ItemLife::Sparkle:
        // The size is back to 1 at the last key, as in the other lives that change it, so the
        // return to frame 1 shows no jump.
        c << base << "        key 2 scale=1\n        key 8 scale=1.08\n        key 16 scale=1\n";
        sparkles({{0.78, 0.18}, {0.2, 0.4}, {0.62, 0.62}, {0.4, 0.12}}, 2);
        break;
    case ItemLife::Twinkle:
        // The rays are placed before the treasure so that they shine behind it, and they fade to
        // nothing by the last frame.
        c << "    place 2-" << frames << " - aqua.rays y=" << n(cy) << " scale=0.5\n        key 2 alpha=0\n        key 10 alpha=0.8\n"
          << "        key " << frames << " alpha=0\n";
        c << base << "        key 2 scale=1\n        key 10 scale=1.18\n        key 20 scale=1\n";
        sparkles({{0.85, 0.1}, {0.12, 0.3}, {0.7, 0.85}}, 6);
        break;
    case ItemLife::Gleam:
        c << base;
        // The glint crosses from a quarter to three quarters of the box, both across and down, and
        // is brightest at frame 8, early on its way.
        c << "    place 2-24 - aqua.glint " << at(0.25, 0.25) << "\n        key 2 alpha=0\n        key 8 alpha=1\n"
          << "        key 24 " << at(0.75, 0.75) << " alpha=0\n";
        sparkles({{0.8, 0.15}, {0.25, 0.8}}, 14);
        break;
    case ItemLife::Hop:
        // Two hops, the first 34 units high and the second 10, landing on frames 16 and 26. Up is
        // negative y, hence the subtraction.
        c << "    place all - " << art << " y=" << n(cy) << "\n        key 2 y=" << n(cy) << "\n        key 9 y=" << n(cy - 34)
          << "\n        key 16 y=" << n(cy) << "\n        key 21 y=" << n(cy - 10) << "\n        key 26 y=" << n(cy) << "\n";
        break;
    case ItemLife::Creep: // the tank moves it on; here it stretches as it goes
        c << base << "        key 2 scaleX=1\n        key 12 scaleX=1.1\n        key 24 scaleX=1\n        key 36 scaleX=1.1\n"
          << "        key 48 scaleX=1\n";
        break;
    case ItemLife::Roll: // the tank moves it on; here it bounces along
        c << "    place all - " << art << " y=" << n(cy) << "\n        key 2 y=" << n(cy) << "\n        key 9 y=" << n(cy - 12)
          << "\n        key 16 y=" << n(cy) << "\n        key 23 y=" << n(cy - 6) << "\n        key 30 y=" << n(cy) << "\n";
        sparkles({{0.3, 0.2}}, 4);
        break;
    case ItemLife::Open: {
        const Picture open = chestOpen();
        // Differs from cy only if the two chest pictures have their bottoms at different heights,
        // so either can be redrawn without the chest jumping as it opens.
        const double oy = cy + (p.y + p.h) - (open.y + open.h); // the open chest on the same foot
        // Three stretches that meet without gap or overlap: closed to frame 5, open from 6 to 42,
        // closed again to the end. The open picture is named outright, so this life suits item 37
        // only.
        c << "    place 1-5 - " << art << " y=" << n(cy) << "\n";
        c << "    place 6-42 - aqua.item37.open y=" << n(oy) << "\n";
        c << "    place 43-" << frames << " - " << art << " y=" << n(cy) << "\n";
        const double bx[5] = {-20, 8, -4, 22, -14};
        for (int i = 0; i < 5; ++i) {
            // Bubbles leave at frames 8, 13, 18, 23 and 28 and last 26 frames; the last two are
            // cut to end at 48. Each rises 190 units while it grows, fades and drifts outward to
            // 1.6 times its starting x.
            const int f = 8 + i * 5, end = std::min(frames, f + 26);
            c << "    place " << f << "-" << end << " - water.bubble" << (i % 3 + 1) << " x=" << n(bx[i]) << " y=" << n(oy - 40)
              << "\n        key " << f << " scale=0.9 alpha=1\n        key " << end << " x=" << n(bx[i] * 1.6) << " y="
              << n(oy - 230) << " scale=1.8 alpha=0\n";
        }
        sparkles({{0.3, 0.1}, {0.7, 0.05}}, 10);
        break;
    }
    case ItemLife::Shine:
        c << "    place 2-" << frames << " - aqua.rays y=" << n(cy + 6) << "\n        key 2 scale=0.3 alpha=0\n"
          << "        key 12 scale=1.2 alpha=1\n        key 34 scale=1.35 alpha=0.9\n        key " << frames
          << " scale=1.5 alpha=0\n";
        c << base << "        key 2 scale=1\n        key 12 scale=1.14\n        key 26 scale=1\n";
        sparkles({{0.08, 0.1}, {0.5, 0.0}, {0.92, 0.1}, {0.5, 0.6}}, 8);
        break;
    // None is for items that do not have a life; a treasure row carrying it is a mistake in the
    // table and stops the run before the clip file is written.
    case ItemLife::None: throw std::runtime_error("treasure " + std::to_string(pic) + " has no life");
    }
    return c.str();
}

// A name in dark lettering on nothing, centred on (0, 0).
std::string nameSvg(const std::string& name, int pic) {
    // Longer names get smaller letters to fit the 140-unit width. The length is counted in bytes,
    // so in UTF-8 an accented letter counts more than once.
    const double size = name.size() > 12 ? 19 : 22;
    std::string s = svgOpen(-70, -16, 140, 32);
    // The y is the baseline, not the middle; 0.36 of the size, or 7.92 at size 22, lowers it so
    // that the letters look centred on 0.
    s += "<text x=\"0\" y=\"" + n(size * 0.36) + "\" font-family=\"Andika\" font-weight=\"bold\" font-size=\"" + n(size) +
         "\" text-anchor=\"middle\" fill=\"#24405A\">" + name + "</text>\n";
    return outlineText(s + "</svg>\n", "the name of item " + std::to_string(pic));
}

using classes::waterGame::ItemUse;
using classes::waterGame::kItems;
namespace items = classes::waterGame::items;

// An item's picture file and the name the clips place it by: its art
// ("aqua.deco15" is pictures/aqua/deco15.svg).
std::string artStem(const classes::waterGame::Item& item) {
    const std::string art = item.art;
    // rfind with position 0 can match only at the very start, so this tests the prefix. The same
    // five characters are then cut off, turning aqua.deco15 into deco15.
    if (art.rfind("aqua.", 0) != 0) throw std::runtime_error("item " + std::to_string(item.pic) + ": art \"" + art + "\" is not an aqua. picture");
    return art.substr(5);
}

// Reads lines of a picture number followed by a name; # starts a comment and blank lines are
// skipped. Errors carry the file and line number, and a returned map has a name for each item.
std::map<int, std::string> readNames(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot read");
    std::map<int, std::string> names;
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        int pic;
        // A line without a leading number is accepted only if nothing but white space is left once
        // the comment is gone; other text is reported and not silently dropped.
        if (!(ls >> pic)) {
            if (line.find_first_not_of(" \t\r") != std::string::npos)
                throw std::runtime_error(path + ":" + std::to_string(no) + ": expected a picture number and a name");
            continue;
        }
        // Words are joined by single spaces, so spacing in the file does not matter: "15  Sand
        // castle # big" gives "Sand castle".
        std::string name, word;
        while (ls >> word) name += (name.empty() ? "" : " ") + word;
        if (!items::itemAt(pic) || name.empty())
            throw std::runtime_error(path + ":" + std::to_string(no) + ": " + std::to_string(pic) +
                                     " is no item's picture number, or has no name");
        // If a number appears twice, the later line wins.
        names[pic] = name;
    }
    // The opposite check to the one in the loop: there a name must belong to an item, here an item
    // must have a name.
    for (const auto& item : kItems)
        if (!names.count(item.pic)) throw std::runtime_error(path + ": no name for item " + std::to_string(item.pic));
    return names;
}

} // namespace

void writeAquariumFamilies(const std::string& namesFile, const std::string& outDir) {
    // Checked at compile time because fishSvg and placeFish index kFish by picture number without
    // a test of their own; a new fish row needs a new look first.
    static_assert(items::lastOf(ItemUse::Fish) <= int(std::size(kFish)), "a fish row without a look");
    // Read before anything is written, so a faulty names file leaves the earlier output as it was.
    const auto names = readNames(namesFile);
    const fs::path pics = fs::path(outDir) / "pictures" / "aqua";
    // Pictures other than fish, kept by number because the clips below need their boxes again.
    // Fish are left out, as fishBox can work out theirs at any time.
    std::map<int, Picture> shapes;
    for (const auto& row : kItems) {
        if (items::isUse(row.pic, ItemUse::Fish)) {
            writeFile(pics / (artStem(row) + ".svg"), fishSvg(row.pic, false));
            writeFile(pics / (artStem(row) + ".dead.svg"), fishSvg(row.pic, true));
            continue;
        }
        // Whatever is neither fish nor decoration goes to item(), so a row of a new kind ends
        // there and throws until it has a drawing.
        shapes[row.pic] = items::isUse(row.pic, ItemUse::Decoration) ? decoration(row.pic) : item(row.pic);
        writeFile(pics / (artStem(row) + ".svg"), pictureSvg(shapes[row.pic]));
    }
    for (auto& [pic, name] : names) writeFile(pics / ("name" + std::to_string(pic) + ".svg"), nameSvg(name, pic));
    writeFile(pics / "none.svg", svgOpen(-1, -1, 2, 2) + "</svg>\n");
    // What the treasures' lives are drawn with.
    writeFile(pics / "sparkle.svg", pictureSvg(sparkle()));
    writeFile(pics / "rays.svg", pictureSvg(rays()));
    writeFile(pics / "glint.svg", pictureSvg(glint()));
    // lifeClip places this picture as aqua.item37.open; the file name and that name have to agree.
    writeFile(pics / "item37.open.svg", pictureSvg(chestOpen()));

    // The item picture clip: frame = item picture number, each picture fitted
    // into a 100-unit box around the clip's origin; the frame after the last
    // item is a dead fish.
    const int deadFrame = items::lastPicture() + 1;
    // Stands in for dead fish in general on the extra frame. Dereferenced without a test, so the
    // table must contain a fish.
    const auto& firstFish = *items::itemAt(items::firstOf(ItemUse::Fish));
    std::ostringstream c;
    c << "# Written by np_artgen --aquarium; edit tools/art/Aquarium.cpp, assets/water/names.txt\n"
         "# or the item table (src/classes/waterGame/AquariumItems.hpp).\n\n"
         "# Frame = item picture number, fitted into a 100-unit box (a number with\n"
         "# no item is empty); frame "
      << deadFrame << " a dead fish.\n"
      << "clip aqua.item\n    frames " << deadFrame << "\n    at 1 stop\n";
    auto placeFish = [&](int frame, const classes::waterGame::Item& fish, bool dead) {
        const Box b = fishBox(kFish[fish.pic - 1]);
        // Fits a box 112 wide but never enlarges past 0.8. The goldfish's width of 160 gives 0.7
        // and x = 18 * 0.7 = 12.6, which centres body and tail together; the angelfish's 116 would
        // give 0.97 and is held at 0.8.
        const double k = std::min(0.8, 112.0 / b.w);
        c << "    place " << frame << " - " << fish.art << (dead ? ".dead" : "") << " x=" << n(-(b.x + b.w / 2) * k)
          << " scale=" << n(k) << "\n";
    };
    for (int pic = 1; pic < deadFrame; ++pic) {
        const auto* row = items::itemAt(pic);
        // Numbers may have gaps; the frame is then left empty, so the later items keep their
        // numbers as frames.
        if (!row) continue;
        if (items::isUse(pic, ItemUse::Fish)) {
            placeFish(pic, *row, false);
            continue;
        }
        const Picture& p = shapes.at(pic);
        // Shrinks by the longer side and never enlarges. The castle, 200 by 232, gets 0.43 and y =
        // 110 * 0.43, about 47, which brings the middle of its box to the origin; the pearl, 80
        // wide, stays at 1.
        const double k = std::min(1.0, 100.0 / std::max(p.w, p.h));
        c << "    place " << pic << " - " << row->art << " x=" << n(-(p.x + p.w / 2) * k)
          << " y=" << n(-(p.y + p.h / 2) * k) << " scale=" << n(k) << "\n";
    }
    placeFish(deadFrame, firstFish, true);
    c << "\n# Frame = item picture number: the item's name.\nclip aqua.name\n    frames " << items::lastPicture()
      << "\n    at 1 stop\n";
    for (auto& [pic, name] : names) c << "    place " << pic << " - aqua.name" << pic << "\n";

    // The fish clip: one frame a species, the live and dead pictures of that
    // species, the hunger sign, the boss's catch bubble and the hit area.
    const int fishes = items::lastOf(ItemUse::Fish);
    c << "\n# Frame k: species k. Exactly " << fishes << " frames: the tank knows a fish by them.\n"
      << "clip classes.waterGame.FishMain\n    frames " << fishes << "\n    at 1 stop\n";
    for (int k = 1; k <= fishes; ++k) {
        // Fish must fill the numbers from 1 to the last one without a gap, since each is looked up
        // and dereferenced here without a test.
        const auto& fish = *items::itemAt(k);
        // Both pictures stand on the same frame under fixed names, the dead one hidden, so that
        // death is a matter of showing one and hiding the other.
        c << "    place " << k << " mc " << fish.art << "\n";
        c << "    place " << k << " dead_mc " << fish.art << ".dead hidden\n";
    }
    c << "    place all hungry_mc water.hungry x=34 y=-66 hidden\n"
         "    place all ball_mc water.catchMc hidden nomouse\n"
         "    place all hit_mc water.fishHit nomouse\n";

    // Decorations and treasures sit on their foot: frame = item picture
    // number. A treasure stands in its life clip, a little larger than in
    // the shop, so a child's finger finds it.
    c << "\n# Frames " << items::firstOf(ItemUse::Decoration) << "-" << items::lastOf(ItemUse::Decoration)
      << ": the decorations, standing on the clip's origin; frames " << items::firstOf(ItemUse::Treasure) << "-"
      << items::lastOf(ItemUse::Treasure) << ": the treasures, each in its life clip life_mc.\n"
      << "clip classes.waterGame.GoodsMain\n    frames " << items::lastOnFloor() << "\n    at 1 stop\n";
    for (const auto& row : kItems) {
        // No position or scale is needed: a decoration is drawn at its size in the tank, on its
        // foot.
        if (items::isUse(row.pic, ItemUse::Decoration)) c << "    place " << row.pic << " - " << row.art << "\n";
        if (items::isUse(row.pic, ItemUse::Treasure)) {
            const Picture& p = shapes.at(row.pic);
            // Brings the longer side to 110 units, so small treasures are enlarged: the pearl's 80
            // gives 1.375. The life clip has its origin at the foot, so scaling leaves the
            // treasure standing on the floor.
            c << "    place " << row.pic << " life_mc aqua.life" << row.pic << " scale=" << n(110.0 / std::max(p.w, p.h)) << "\n";
        }
    }
    c << "    place all hit_mc water.decoHit nomouse\n";
    // The life clips follow as separate clips, after the goods clip has its last line; a place
    // line written after this loop would end up in the last treasure's life.
    for (const auto& row : kItems)
        if (items::isUse(row.pic, ItemUse::Treasure)) c << lifeClip(row.pic, row.art, row.life, shapes.at(row.pic));
    // The whole text is written in one go at the end, so an exception further up leaves the
    // previous clip file in place.
    writeFile(fs::path(outDir) / "clips" / "aquarium.clip", c.str());
}

} // namespace art
