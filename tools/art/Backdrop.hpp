#pragma once
#include <string>
#include <utility>
#include <vector>

namespace art {

// A picture whose view box covers the stage and reaches past both its
// sides is a wide backdrop: returned as the stage's own picture (the
// 1024-wide middle, suffix "") and the scene left and right of it (the
// suffixes in assets/Backdrop.hpp), each the same drawing under its own view
// box. Any other picture comes back alone. Throws naming `where` when the
// <svg> tag cannot be read.
std::vector<std::pair<std::string, std::string>> splitBackdrop(const std::string& svg, const std::string& where);

} // namespace art
