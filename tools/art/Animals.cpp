/*
 * Draws eight animal faces as SVG text and writes them out with the clip that shows them by
 * number. Every animal function fills a Pen of its own, whose calls append shapes to a body and
 * the gradients they use to a defs list; svg() then joins the two into one document. SVG paints in
 * document order, so the order of calls is the order of depth: ears come before the head that
 * hides their bases, and features come last. writeAnimalFamily runs the functions through a table
 * whose order fixes both the file numbers and the clip's frames.
 */
#include "Animals.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "Svg.hpp"

namespace art {
namespace {

namespace fs = std::filesystem;
using u32 = std::uint32_t;

std::string n(double v) { return svgNum(v); }
// Used by fill() for the outline, so an outline follows its shape's colour and is not chosen
// separately.
u32 dark(u32 c) { return mix(c, 0x000000, 0.38); }
u32 light(u32 c, double k = 0.45) { return mix(c, 0xFFFFFF, k); }

// One soft top-lit gradient per shape, outlined in its own colour darkened.
struct Pen {
    // Shapes and their gradients are produced by the same call but belong in different places of
    // the document, hence two streams that svg() joins at the end.
    std::ostringstream defs, body;
    // Numbers the gradients of one picture, g1, g2 and so on; the ids only have to differ within a
    // single Pen.
    int grads = 0;
    // Adds a new gradient to defs as a side effect and returns the attributes that refer to it. It
    // writes nothing to body, which is why the shape methods can call it in the middle of a body
    // output chain.
    std::string fill(u32 c) {
        const std::string id = "g" + std::to_string(++grads);
        defs << "<linearGradient id=\"" << id << "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\""
             << hex(light(c, 0.35)) << "\"/><stop offset=\"1\" stop-color=\"" << hex(c) << "\"/></linearGradient>";
        // The 5-unit stroke is centred on the edge, so a shape reaches 2.5 units beyond its stated
        // size; leave that much room inside the 200-unit box.
        return "fill=\"url(#" + id + ")\" stroke=\"" + hex(dark(c)) + "\" stroke-width=\"5\" stroke-linejoin=\"round\"";
    }
    void circle(double x, double y, double r, u32 c) {
        body << "<circle cx=\"" << n(x) << "\" cy=\"" << n(y) << "\" r=\"" << n(r) << "\" " << fill(c) << "/>";
    }
    // The turn is in degrees about the ellipse's own centre, clockwise on screen when positive.
    // The dog's left ear with 18 therefore swings its lower end outward, and the rabbit's left ear
    // with -8 its upper end.
    void ellipse(double x, double y, double rx, double ry, u32 c, double turn = 0) {
        body << "<ellipse cx=\"" << n(x) << "\" cy=\"" << n(y) << "\" rx=\"" << n(rx) << "\" ry=\"" << n(ry) << "\" " << fill(c);
        if (turn != 0) body << " transform=\"rotate(" << n(turn) << " " << n(x) << " " << n(y) << ")\"";
        body << "/>";
    }
    void path(const std::string& d, u32 c) { body << "<path d=\"" << d << "\" " << fill(c) << "/>"; }
    // Flat marks without an outline: inner ears, cheeks, pupils.
    void flat(const std::string& shape, u32 c) { body << "<" << shape << " fill=\"" << hex(c) << "\"/>"; }
    // The fill has to be switched off here: SVG fills a path with black by default, even an open
    // one such as a whisker or a smile.
    void line(const std::string& d, u32 c, double w) {
        body << "<path d=\"" << d << "\" fill=\"none\" stroke=\"" << hex(c) << "\" stroke-width=\"" << n(w)
             << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
    }
    // Two friendly eyes, a highlight in each.
    void eyes(double dx, double y, double r) {
        // s mirrors the eye about x = 0, but the highlight's offset is not multiplied by it, so
        // both highlights sit on the same side as if from one light. For the cat, with r = 10,
        // they lie 3.5 right of and 4 above each eye's centre.
        for (double s : {-1.0, 1.0}) {
            flat("circle cx=\"" + n(s * dx) + "\" cy=\"" + n(y) + "\" r=\"" + n(r) + "\"", 0x2A2230);
            flat("circle cx=\"" + n(s * dx + r * 0.35) + "\" cy=\"" + n(y - r * 0.4) + "\" r=\"" + n(r * 0.38) + "\"", 0xFFFFFF);
        }
    }
    // The shape text handed to flat() may carry further attributes after the element's name, which
    // is how the opacity gets in.
    void cheeks(double dx, double y, u32 c) {
        for (double s : {-1.0, 1.0})
            flat("ellipse cx=\"" + n(s * dx) + "\" cy=\"" + n(y) + "\" rx=\"11\" ry=\"7\" opacity=\"0.55\"", c);
    }
    // The box runs from -100 to 100 both ways, so the animals are drawn around the origin;
    // whatever goes past 100 is outside the view.
    std::string svg() const {
        return svgOpen(-100, -100, 200, 200) + "<defs>" + defs.str() + "</defs>\n" + body.str() + "\n</svg>\n";
    }
};

const u32 kInk = 0x2A2230, kPink = 0xFF8FB0;

// Two quadratic curves that meet at (0, y), making a mouth with a peak in the middle. Each dips by
// half its control point's depth: smile(28, 16) has its controls at 39.2 and reaches down to 33.6.
std::string smile(double y, double w) {
    return "M" + n(-w) + " " + n(y) + "Q" + n(-w / 2) + " " + n(y + w * 0.7) + " 0 " + n(y) + "Q" + n(w / 2) + " " +
           n(y + w * 0.7) + " " + n(w) + " " + n(y);
}

std::string cat() {
    Pen p;
    const u32 c = 0xFF9A3C;
    // Ears and their pink insides come before the head, whose ellipse covers the lower corners and
    // leaves only the tips standing out.
    p.path("M-58 -18L-62 -86L-14 -52Z", c);
    p.path("M58 -18L62 -86L14 -52Z", c);
    p.flat("path d=\"M-52 -34L-55 -70L-26 -50Z\"", kPink);
    p.flat("path d=\"M52 -34L55 -70L26 -50Z\"", kPink);
    p.ellipse(0, 8, 70, 62, c);
    p.flat("path d=\"M-34 -50Q0 -62 34 -50L20 -34Q0 -42 -20 -34Z\" opacity=\"0.35\"", dark(c)); // stripes
    p.eyes(26, -4, 10);
    p.flat("path d=\"M-9 16H9L0 27Z\"", kPink);
    p.line(smile(28, 16), kInk, 4);
    for (double s : {-1.0, 1.0}) {
        p.line("M" + n(s * 30) + " 22L" + n(s * 84) + " 12", kInk, 3);
        p.line("M" + n(s * 30) + " 32L" + n(s * 84) + " 38", kInk, 3);
    }
    return p.svg();
}

std::string dog() {
    Pen p;
    const u32 c = 0xC98A4B, ear = 0x7A4A24;
    p.ellipse(-64, -2, 22, 48, ear, 18);
    p.ellipse(64, -2, 22, 48, ear, -18);
    p.ellipse(0, 4, 62, 64, c);
    p.ellipse(0, 36, 38, 28, light(c, 0.6));
    p.eyes(24, -12, 10);
    p.ellipse(0, 22, 13, 9, kInk);
    p.line("M0 30V42", kInk, 4);
    p.line(smile(42, 14), kInk, 4);
    // The smile above dips to 42 + 0.35 * 14 = 46.9, so a tongue starting at 48 hangs directly
    // under it; move the two together.
    p.path("M-7 48Q0 66 7 48Z", 0xFF6F8E);
    return p.svg();
}

std::string rabbit() {
    Pen p;
    const u32 c = 0xE4DEEE;
    p.ellipse(-26, -52, 18, 42, c, -8);
    p.ellipse(26, -52, 18, 42, c, 8);
    // Same centre and same turn as the ear beneath, so the pink stays in the ear's middle; change
    // both lines together.
    p.flat("ellipse cx=\"-26\" cy=\"-52\" rx=\"8\" ry=\"30\" transform=\"rotate(-8 -26 -52)\"", kPink);
    p.flat("ellipse cx=\"26\" cy=\"-52\" rx=\"8\" ry=\"30\" transform=\"rotate(8 26 -52)\"", kPink);
    p.ellipse(0, 24, 60, 54, c);
    p.eyes(24, 14, 9);
    p.cheeks(40, 38, kPink);
    p.flat("ellipse cx=\"0\" cy=\"34\" rx=\"8\" ry=\"6\"", kPink);
    p.line("M0 40V48M-14 50Q-7 56 0 48Q7 56 14 50", kInk, 4);
    // Goes straight into body, past fill(), to get a plain white with a thin grey outline in place
    // of a gradient and the 5-unit one. It comes after the mouth line, which it partly covers.
    p.body << "<rect x=\"-7\" y=\"52\" width=\"14\" height=\"12\" rx=\"3\" fill=\"#FFFFFF\" stroke=\"#9C94A8\" stroke-width=\"2\"/>";
    return p.svg();
}

std::string frog() {
    Pen p;
    const u32 c = 0x5FC25A;
    p.circle(-36, -34, 26, c);
    p.circle(36, -34, 26, c);
    p.ellipse(0, 18, 78, 56, c);
    p.circle(-36, -36, 16, 0xFFFFFF);
    p.circle(36, -36, 16, 0xFFFFFF);
    // Both pupils are shifted 2 units to the right of their whites at -36 and 36, so the two eyes
    // look the same way.
    p.flat("circle cx=\"-34\" cy=\"-34\" r=\"8\"", kInk);
    p.flat("circle cx=\"38\" cy=\"-34\" r=\"8\"", kInk);
    p.cheeks(50, 28, kPink);
    p.line("M-46 22Q0 64 46 22", dark(c), 6);
    p.flat("circle cx=\"-8\" cy=\"2\" r=\"3\"", dark(c));
    p.flat("circle cx=\"8\" cy=\"2\" r=\"3\"", dark(c));
    return p.svg();
}

std::string owl() {
    Pen p;
    const u32 c = 0x5A8BE8;
    p.path("M-60 -40L-66 -88L-26 -60Z", c);
    p.path("M60 -40L66 -88L26 -60Z", c);
    p.ellipse(0, 8, 68, 70, c);
    p.ellipse(0, 36, 40, 34, light(c, 0.55));
    // The white discs share their centres with the eyes() call below and must be painted before
    // it.
    p.circle(-28, -16, 24, 0xFFFFFF);
    p.circle(28, -16, 24, 0xFFFFFF);
    p.eyes(28, -16, 12);
    p.path("M-10 6L10 6L0 24Z", 0xFFA53C);
    for (double x : {-16.0, 0.0, 16.0}) p.line("M" + n(x - 7) + " 40Q" + n(x) + " 48 " + n(x + 7) + " 40", dark(c), 3);
    return p.svg();
}

std::string lion() {
    Pen p;
    const u32 c = 0xFFC940, mane = 0xE8842A;
    std::string m = "M";
    for (int k = 0; k < 24; ++k) { // a scalloped mane
        // Each scallop runs between two points at radius 82 with its control point at radius 96,
        // halfway in angle, so it bulges to about 88.6. The + 4 below moves the whole ring down a
        // little.
        const double a0 = k * 6.2831853 / 24, a1 = (k + 0.5) * 6.2831853 / 24, a2 = (k + 1) * 6.2831853 / 24;
        // Only the first scallop writes a starting point; each later one starts where the last
        // ended, and the 24th comes back to the start.
        if (k == 0) m += n(82 * std::cos(a0)) + " " + n(82 * std::sin(a0) + 4);
        m += "Q" + n(96 * std::cos(a1)) + " " + n(96 * std::sin(a1) + 4) + " " + n(82 * std::cos(a2)) + " " +
             n(82 * std::sin(a2) + 4);
    }
    p.path(m + "Z", mane);
    p.circle(-40, -40, 16, c);
    p.circle(40, -40, 16, c);
    p.circle(0, 6, 58, c);
    p.ellipse(0, 30, 28, 20, light(c, 0.6));
    p.eyes(22, -8, 9);
    p.path("M-11 16H11L0 28Z", 0x8A4A2A);
    p.line(smile(34, 12), kInk, 4);
    return p.svg();
}

std::string pig() {
    Pen p;
    const u32 c = 0xFF9EB5;
    p.path("M-58 -28L-56 -76L-20 -54Z", c);
    p.path("M58 -28L56 -76L20 -54Z", c);
    p.ellipse(0, 8, 68, 60, c);
    p.eyes(28, -12, 9);
    p.ellipse(0, 24, 28, 20, mix(c, 0xE0557A, 0.35));
    p.flat("ellipse cx=\"-9\" cy=\"24\" rx=\"5\" ry=\"8\"", 0x9C3558);
    p.flat("ellipse cx=\"9\" cy=\"24\" rx=\"5\" ry=\"8\"", 0x9C3558);
    p.line(smile(50, 14), kInk, 4);
    return p.svg();
}

std::string mouse() {
    Pen p;
    const u32 c = 0xA9B4C4;
    p.circle(-52, -46, 34, c);
    p.circle(52, -46, 34, c);
    p.flat("circle cx=\"-52\" cy=\"-46\" r=\"20\"", kPink);
    p.flat("circle cx=\"52\" cy=\"-46\" r=\"20\"", kPink);
    p.ellipse(0, 18, 56, 56, c);
    p.eyes(22, 6, 9);
    p.cheeks(34, 32, kPink);
    p.circle(0, 34, 9, 0xF25C8A);
    for (double s : {-1.0, 1.0}) {
        p.line("M" + n(s * 16) + " 38L" + n(s * 70) + " 30", kInk, 3);
        p.line("M" + n(s * 16) + " 44L" + n(s * 70) + " 52", kInk, 3);
    }
    p.line(smile(50, 10), kInk, 4);
    return p.svg();
}

} // namespace

void writeAnimalFamily(const std::string& outDir) {
    const fs::path pics = fs::path(outDir) / "pictures" / "child";
    // Position in this table is the picture's number less one. Reordering or inserting gives the
    // existing numbers other faces, and the animal list in the header text below has to be kept in
    // step.
    std::string (*const animals[])() = {cat, dog, rabbit, frog, owl, lion, pig, mouse};
    std::ostringstream c;
    c << "# Written by np_artgen --animals; edit tools/art/Animals.cpp.\n\n"
         "# Frame k: the child's picture k (a cat, a dog, a rabbit, a frog, an owl,\n"
         "# a lion, a pig, a mouse), 200 units across around the origin.\n"
         "clip child.face\n    flipbook";
    // The table counts from 0 and the pictures from 1: cat() becomes animal1.svg, listed as
    // child.animal1 and so first in the flipbook.
    for (size_t k = 0; k < std::size(animals); ++k) {
        writeFile(pics / ("animal" + std::to_string(k + 1) + ".svg"), animals[k]());
        c << " child.animal" << k + 1;
    }
    c << "\n    at 1 stop\n";
    writeFile(fs::path(outDir) / "clips" / "childFace.clip", c.str());
}

} // namespace art
