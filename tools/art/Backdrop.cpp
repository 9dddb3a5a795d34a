/*
 * Cuts a drawing that overhangs the stage into views that share one body and differ only in the
 * root tag. splitBackdrop finds that tag, reads its view box and decides; withView then rewrites
 * the tag for each view. The result is either the drawing unchanged or all three views.
 */
#include "Backdrop.hpp"

#include <regex>
#include <sstream>
#include <stdexcept>

#include "Svg.hpp"
#include "assets/Backdrop.hpp"

namespace art {

namespace {

constexpr double STAGE_W = 1024, STAGE_H = 768;

// The <svg> opening tag with its view box and size set to the rectangle.
std::string withView(const std::string& svg, size_t a, size_t b, double x, double y, double w, double h) {
    std::string tag = svg.substr(a, b - a);
    auto set = [&](const char* name, const std::string& v) {
        // Only an attribute already in the tag is rewritten; a missing width or height is not
        // added. The leading whitespace keeps stroke-width from matching as width.
        tag = std::regex_replace(tag, std::regex(std::string("\\s") + name + "=\"[^\"]*\""), " " + std::string(name) + "=\"" + v + "\"");
    };
    set("viewBox", svgNum(x) + " " + svgNum(y) + " " + svgNum(w) + " " + svgNum(h));
    set("width", svgNum(w));
    set("height", svgNum(h));
    return svg.substr(0, a) + tag + svg.substr(b);
}

} // namespace

std::vector<std::pair<std::string, std::string>> splitBackdrop(const std::string& svg, const std::string& where) {
    const size_t a = svg.find("<svg");
    const size_t b = a == std::string::npos ? a : svg.find('>', a);
    if (b == std::string::npos) throw std::runtime_error(where + ": no <svg> tag");
    std::smatch m;
    const std::string tag = svg.substr(a, b - a);
    if (!std::regex_search(tag, m, std::regex("\\sviewBox=\"([^\"]*)\"")))
        throw std::runtime_error(where + ": the <svg> tag has no viewBox");
    std::istringstream in(m[1].str());
    double x, y, w, h;
    if (!(in >> x >> y >> w >> h)) throw std::runtime_error(where + ": viewBox \"" + m[1].str() + "\" is not four numbers");
    // With viewBox "-200 0 1424 768", x + w is 1224, so the left view is 200 wide from -200 and
    // the right one 200 wide from 1024. Overhang on one side alone leaves the picture whole.
    const bool wide = x < 0 && x + w > STAGE_W && y <= 0 && y + h >= STAGE_H;
    if (!wide) return {{"", svg}};
    return {
        {"", withView(svg, a, b, 0, y, STAGE_W, h)},
        {std::string(assets::BEYOND_LEFT), withView(svg, a, b, x, y, -x, h)},
        {std::string(assets::BEYOND_RIGHT), withView(svg, a, b, STAGE_W, y, x + w - STAGE_W, h)},
    };
}

} // namespace art
