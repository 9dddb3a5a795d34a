#pragma once
#include <string>

#include "Params.hpp"

namespace art {

// Writes DIR/pictures/ball/... and DIR/clips/balls.clip (see docs/art.md).
void writeBallFamilies(const Params& params, const std::string& outDir);

// Copies every SVG below srcDir to DIR/pictures/ at the same path, its
// lettering turned into outlines.
void writeOutlinedPictures(const std::string& srcDir, const std::string& outDir);

} // namespace art
