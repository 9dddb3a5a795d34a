#pragma once
// Synthetic SVG pictures and pixel readers for drawing tests.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/Picture.hpp"

namespace dfx {

// A w x h picture whose SVG body is given in its own units.
inline rt::PictureDefPtr svg(const std::string& name, double w, double h, const std::string& body, double ox = 0,
                             double oy = 0) {
    auto p = std::make_shared<rt::PictureDef>();
    p->name = name;
    p->width = w;
    p->height = h;
    p->originX = ox;
    p->originY = oy;
    auto n = [](double v) { return std::to_string(v); };
    // The viewBox repeats the width and height, so one unit in the body is one unit of the
    // picture.
    p->svgData = "<svg xmlns='http://www.w3.org/2000/svg' width='" + n(w) + "' height='" + n(h) + "' viewBox='0 0 " +
                 n(w) + " " + n(h) + "'>" + body + "</svg>";
    return p;
}

inline rt::PictureDefPtr rect(const std::string& name, double w, double h, const std::string& fill) {
    return svg(name, w, h, "<rect width='" + std::to_string(w) + "' height='" + std::to_string(h) + "' fill='" + fill + "'/>");
}

// A picture shaded across every row (no two neighbours far apart alike),
// so that its raster keeps its pixels rather than packing into runs.
inline rt::PictureDefPtr shaded(const std::string& name, double w, double h) {
    return svg(name, w, h,
               "<defs><linearGradient id='g'><stop offset='0' stop-color='#102030'/><stop offset='1' "
               "stop-color='#f0e0d0'/></linearGradient></defs><rect width='" +
                   std::to_string(w) + "' height='" + std::to_string(h) + "' fill='url(#g)'/>");
}

inline std::shared_ptr<rt::Picture> pic(const rt::PictureDefPtr& d, double x = 0, double y = 0) {
    auto p = std::make_shared<rt::Picture>(d);
    p->x = x;
    p->y = y;
    return p;
}

struct RGB {
    int r, g, b, a;
};
// Alpha is in the top byte: 0xFF102030 gives r 16, g 32, b 48, a 255.
inline RGB rgb(uint32_t p) { return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), int(p >> 24)}; }
// Each colour channel may be off by tol on its own. Alpha is not compared, so want can be written
// as 0xRRGGBB.
inline bool near(uint32_t p, uint32_t want, int tol = 3) {
    RGB a = rgb(p), b = rgb(want | 0xFF000000u);
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
inline std::string hex(uint32_t p) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", p);
    return b;
}

} // namespace dfx
