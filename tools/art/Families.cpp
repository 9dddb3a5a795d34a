#include "Families.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Backdrop.hpp"
#include "Fit.hpp"
#include "Shapes.hpp"
#include "Svg.hpp"
#include "TextOutline.hpp"
#include "assets/Palette.hpp"

namespace art {
namespace {

namespace fs = std::filesystem;

// Ink of numerals and of the rims of counting balls: a deep blue-black that
// reads on all six colours and on the warm backgrounds.
constexpr std::uint32_t kInk = 0x1F2A44;
// Paint of the chosen state: the disc behind the shape, its ring, and the tick badge. None of it
// depends on the ball's own colour.
constexpr std::uint32_t kHaloFill = 0xFFFBE6, kHaloRim = 0xFF9A00;
constexpr std::uint32_t kBadge = 0x1E9E4A;

// k is the share of the colour kept: 1 leaves it alone and 0 gives black. With 0.88 a channel of
// 200 becomes 176.
std::uint32_t darker(std::uint32_t rgb, double k) { return mix(rgb, 0x000000, 1 - k); }

// Measures shared by all looks. lighten is the share mixed toward white, but outlineDarken goes to
// darker() as the share kept, so a smaller value gives a darker rim.
struct Look {
    double box, radius, rounding, outline, outlineDarken, lighten, glossOpacity;
    double haloRadius, haloRim, badgeRadius, badgeX, badgeY;
};

// The values fill Look by position, and all are doubles, so a swapped pair would still compile.
// Keep this order equal to the field order.
Look lookParams(const Params& p) {
    return {p.num("look_box"),       p.num("ball_radius"),   p.num("corner_round"),
            p.num("outline_width"),  p.num("outline_darken"), p.num("gradient_lighten"),
            p.num("gloss_opacity"),  p.num("halo_radius"),   p.num("halo_rim"),
            p.num("badge_radius"),   p.num("badge_x"),       p.num("badge_y")};
}

// One look: the shape in its colour, a soft top-lit gradient, a darker rim of
// its own colour and a highlight. The chosen version stands on a sunny halo
// and wears a tick badge, so it differs in outline and not by colour alone.
std::string lookSvg(const Look& L, int look, bool chosen) {
    const int shape = assets::lookShape(look);
    const std::uint32_t base = assets::kBallColours[size_t(assets::lookColour(look) - 1)].rgb;
    const ShapeSize size{L.radius, L.rounding};
    const Gloss g = shapeGloss(shape, size);
    const double half = L.box / 2, reach = L.radius * 1.25;
    std::string s = svgOpen(-half, -half, L.box, L.box);
    s += "<defs><linearGradient id=\"fill\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + svgNum(-reach) +
         "\" x2=\"0\" y2=\"" + svgNum(reach) + "\"><stop offset=\"0\" stop-color=\"" +
         hex(mix(base, 0xFFFFFF, L.lighten)) + "\"/><stop offset=\"0.55\" stop-color=\"" + hex(base) +
         "\"/><stop offset=\"1\" stop-color=\"" +
         hex(darker(base, 0.88)) + "\"/></linearGradient></defs>\n";
    if (chosen)
        s += "<circle r=\"" + svgNum(L.haloRadius) + "\" fill=\"" + hex(kHaloFill) + "\" stroke=\"" + hex(kHaloRim) +
             "\" stroke-width=\"" + svgNum(L.haloRim) + "\"/>\n";
    // Chosen, the shape sits wholly inside its ring: the points of a star or
    // a triangle would otherwise break through it.
    double fit = 1;
    if (chosen) {
        double far = 0;
        for (const Pt& p : shapeOutline(shape, size)) far = std::max(far, std::hypot(p.x, p.y));
        fit = std::min(1.0, (L.haloRadius - L.haloRim / 2 - L.outline / 2 - 2) / far);
    }
    if (fit < 1) s += "<g transform=\"scale(" + svgNum(fit) + ")\">";
    s += "<path d=\"" + shapePath(shape, size) + "\" fill=\"url(#fill)\" stroke=\"" + hex(darker(base, L.outlineDarken)) +
         "\" stroke-width=\"" + svgNum(L.outline) + "\" stroke-linejoin=\"round\"/>\n";
    s += "<ellipse cx=\"" + svgNum(g.cx) + "\" cy=\"" + svgNum(g.cy) + "\" rx=\"" + svgNum(g.rx) + "\" ry=\"" +
         svgNum(g.ry) + "\" fill=\"#FFFFFF\" opacity=\"" + svgNum(L.glossOpacity) + "\"/>\n";
    if (fit < 1) s += "</g>\n";
    if (chosen) {
        const double r = L.badgeRadius, k = r / 17.0;
        s += "<g transform=\"translate(" + svgNum(L.badgeX) + " " + svgNum(L.badgeY) + ")\">";
        s += "<circle r=\"" + svgNum(r) + "\" fill=\"" + hex(kBadge) + "\" stroke=\"#FFFFFF\" stroke-width=\"" +
             svgNum(4 * k) + "\"/>";
        s += "<path d=\"M" + svgNum(-8 * k) + " " + svgNum(0.5 * k) + "L" + svgNum(-2.5 * k) + " " +
             svgNum(6.5 * k) + "L" + svgNum(8.5 * k) + " " + svgNum(-6 * k) +
             "\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"" + svgNum(5 * k) +
             "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/></g>\n";
    }
    return s + "</svg>\n";
}

// A numeral in white with a deep outline, centred on (0, 0): readable on any
// ball colour and from across the room.
std::string numeralSvg(const Params& p, int n) {
    const double size = p.num("numeral_size"), w = p.num("numeral_box_w"), h = p.num("numeral_box_h");
    // Andika's digits stand 0.72 em tall on the baseline; centre them.
    const double baseline = size * 0.36;
    std::string s = svgOpen(-w / 2, -h / 2, w, h);
    // paint-order puts the stroke under the fill, so the outline does not eat into the digits.
    // Position, size and family stand on the element itself because outlineText throws without
    // them.
    s += "<text x=\"0\" y=\"" + svgNum(baseline) + "\" font-family=\"Andika\" font-weight=\"bold\" font-size=\"" +
         svgNum(size) + "\" text-anchor=\"middle\" fill=\"#FFFFFF\" stroke=\"" + hex(kInk) + "\" stroke-width=\"" +
         svgNum(p.num("numeral_outline")) + "\" stroke-linejoin=\"round\" paint-order=\"stroke\">" +
         std::to_string(n) + "</text>\n";
    // As paths, the digits need no installed font when the picture is shown. The second argument
    // serves error messages only.
    return outlineText(s + "</svg>\n", "numeral " + std::to_string(n));
}

// n counting balls in rows of five, with a wider gap after each ten, so "five
// and three" is seen at a glance; `pitch` apart, the group's centre `dy`
// below the picture's.
std::string groupSvg(const Params& p, int n, double pitch, double dy, double w, double h) {
    const double r = pitch * p.num("group_dot_radius") / p.num("group_pitch");
    const double outline = pitch * p.num("group_dot_outline") / p.num("group_pitch");
    std::string s = svgOpen(-w / 2, -h / 2, w, h);
    s += "<defs><linearGradient id=\"dot\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#FFFFFF\"/>"
         "<stop offset=\"1\" stop-color=\"#E6E9F2\"/></linearGradient></defs>\n";
    for (int i = 0; i < n; ++i) {
        const Pt at = groupSlot(n, i);
        s += "<circle cx=\"" + svgNum(at.x * pitch) + "\" cy=\"" + svgNum(at.y * pitch + dy) + "\" r=\"" + svgNum(r) +
             "\" fill=\"url(#dot)\" stroke=\"" + hex(kInk) + "\" stroke-width=\"" + svgNum(outline) + "\"/>\n";
    }
    return s + "</svg>\n";
}

// The drawing inside a picture's root element.
std::string innards(const std::string& svg) {
    const size_t open = svg.find('>', svg.find("<svg")) + 1, close = svg.rfind("</svg>");
    return svg.substr(open, close - open);
}

// Every point of every path in a picture.
std::vector<Pt> picturePoints(const std::string& svg) {
    std::vector<Pt> pts;
    for (size_t at = svg.find(" d=\""); at != std::string::npos; at = svg.find(" d=\"", at + 1)) {
        const size_t from = at + 4, to = svg.find('"', from);
        for (const Pt& q : pathPoints(svg.substr(from, to - from))) pts.push_back(q);
    }
    return pts;
}

// Binary mode keeps the bytes as they are, line ends included.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot read");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

namespace {

// A ball's num_mc: frames 1-20 the numerals, 21-40 the groups, each frame a
// clip that follows the ball's own frame (its look) to the picture drawn
// for that look's shape.
std::string fittedClips() {
    std::string s = "\n# A ball's num_mc: frames 1-20 the numerals 1-20, frames 21-40 the groups, each\n"
                    "# drawn to fit the shape of the look the ball shows (its frame, two levels up).\n"
                    "clip ballLookNum\n    frames 40\n    at 1 stop\n";
    for (int f = 1; f <= 40; ++f)
        s += "    place " + std::to_string(f) + " - ballLookNum." + std::to_string(f) + "\n";
    for (int f = 1; f <= 40; ++f) {
        const std::string pic = f <= 20 ? "num" + std::to_string(f) : "group" + std::to_string(f - 20);
        s += "clip ballLookNum." + std::to_string(f) + "\n    follow 2\n    at 1 stop\n    flipbook";
        for (int look = 1; look <= assets::kLookCount; ++look)
            s += " ball.fit." + pic + ".s" + std::to_string(assets::lookShape(look));
        s += "\n";
    }
    return s;
}

} // namespace

void writeOutlinedPictures(const std::string& srcDir, const std::string& outDir) {
    if (!fs::is_directory(srcDir)) throw std::runtime_error(srcDir + ": no such folder of pictures");
    for (const auto& e : fs::recursive_directory_iterator(srcDir)) {
        if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
        const fs::path rel = fs::relative(e.path(), srcDir);
        const std::string where = e.path().string();
        for (const auto& [suffix, svg] : splitBackdrop(outlineText(readFile(e.path()), where), where)) {
            fs::path to = fs::path(outDir) / "pictures" / rel;
            to.replace_filename(rel.stem().string() + suffix + ".svg");
            writeFile(to, svg);
        }
    }
}

void writeBallFamilies(const Params& params, const std::string& outDir) {
    const fs::path pics = fs::path(outDir) / "pictures" / "ball";
    const Look look = lookParams(params);
    for (int f = 1; f <= assets::kLookCount; ++f) {
        writeFile(pics / ("look" + std::to_string(f) + ".svg"), lookSvg(look, f, false));
        writeFile(pics / ("look" + std::to_string(f) + ".chosen.svg"), lookSvg(look, f, true));
    }
    // The plain numerals and groups: number buttons, cards, the quizzes.
    std::vector<std::string> numerals;
    for (int n = 1; n <= 20; ++n) {
        numerals.push_back(numeralSvg(params, n));
        writeFile(pics / ("num" + std::to_string(n) + ".svg"), numerals.back());
        writeFile(pics / ("group" + std::to_string(n) + ".svg"),
                  groupSvg(params, n, params.num("group_pitch"), 0, params.num("group_box_w"), params.num("group_box_h")));
    }
    // On a ball each is drawn to fit inside its shape: the numerals at one
    // size for every number and every shape (a bigger figure must never hint
    // at a bigger number), each shape's set where the shape is widest; the
    // groups as big as each shape allows.
    std::vector<Pt> ink;
    for (const auto& svg : numerals)
        for (const Pt& q : picturePoints(svg)) ink.push_back(q);
    const double rim = params.num("outline_width") / 2 + params.num("fit_gap");
    const double numRim = params.num("outline_width") / 2 + params.num("numeral_fit_gap");
    const ShapeSize size{look.radius, look.rounding};
    std::vector<PointsFit> numFit;
    double numScale = 1;
    std::vector<Field> fields;
    for (int shape = 1; shape <= 6; ++shape) {
        fields.emplace_back(shapeOutline(shape, size));
        numFit.push_back(fitPoints(fields.back(), ink, params.num("numeral_outline") / 2, numRim));
        numScale = std::min(numScale, numFit.back().scale);
    }
    for (int shape = 1; shape <= 6; ++shape) {
        const Field& field = fields[size_t(shape - 1)];
        // At the common size the shape's own best height.
        const double dy = fitPoints(field, [&] {
            std::vector<Pt> v;
            for (const Pt& q : ink) v.push_back({q.x * numScale, q.y * numScale});
            return v;
        }(), params.num("numeral_outline") / 2 * numScale, numRim).dy;
        const std::string tag = ".s" + std::to_string(shape) + ".svg";
        for (int n = 1; n <= 20; ++n) {
            // On the look's own box, so nothing inside the shape is cut.
            writeFile(pics / "fit" / ("num" + std::to_string(n) + tag),
                      svgOpen(-look.box / 2, -look.box / 2, look.box, look.box) + "<g transform=\"translate(0 " + svgNum(dy) + ") scale(" + svgNum(numScale) + ")\">" +
                          innards(numerals[size_t(n - 1)]) + "</g>\n</svg>\n");
            const GroupFit g = fitGroup(field, n, rim, params.num("group_pitch_max"));
            writeFile(pics / "fit" / ("group" + std::to_string(n) + tag), groupSvg(params, n, g.pitch, g.dy, look.box, look.box));
        }
    }
    writeFile(fs::path(outDir) / "clips" / "balls.clip",
              "# Written by np_artgen from assets/balls/balls.txt; edit that file, not this one.\n"
              "\n"
              "# Frame f shows look f (1-36); frame f + 36 the same look chosen.\n"
              "clip ballLook\n"
              "    flipbook ball.look{1..36} ball.look{1..36}.chosen\n"
              "    at 1 stop\n"
              "\n"
              "# Frames 1-20 the numerals 1-20, frames 21-40 the same numbers as groups of balls.\n"
              "clip ballNum\n"
              "    flipbook ball.num{1..20} ball.group{1..20}\n"
              "    at 1 stop\n" +
                  fittedClips());
}

} // namespace art
