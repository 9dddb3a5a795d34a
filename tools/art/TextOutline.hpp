#pragma once
// Lettering as outlines. librsvg lays text out wrongly once the stage is
// stretched unevenly (1920 x 1080): anchored words drift and glyphs widen.
// Paths stretch like every other shape, so pictures carry their words as
// Andika glyph outlines made here, at build time.
#include <string>

namespace art {

// Returns the SVG with every <text> element replaced by a <g> of glyph
// paths. A <text> must give x, y and font-size itself and name Andika; it may
// hold plain text and <tspan> runs (whose own attributes, such as fill, go on
// their paths). Throws std::runtime_error naming `where` and the element.
std::string outlineText(const std::string& svg, const std::string& where);

} // namespace art
