#pragma once
// Pictures are SVG in stage units; the root's viewBox gives size and origin.
#include <string>

namespace assets {

struct SvgInfo {
    double width = 0, height = 0;   // stage units
    double originX = 0, originY = 0; // where the drawing's (0,0) sits inside the picture
};

struct SvgResult {
    bool ok = false;
    SvgInfo info;
    std::string cooked; // the cleaned file (comments, metadata, editor attributes dropped; width/height set)
    std::string why;    // when not ok
    int line = 0;       // where the problem is
};

// Checks a picture source against the rules in docs/assets.md and cooks it:
// vectors only, nothing outside the file, Andika for any text, a viewBox.
SvgResult cookSvg(const std::string& text);

// Validates the cooked text by parsing it with librsvg; "" when it parses.
std::string rsvgParseError(const std::string& cooked);

} // namespace assets
