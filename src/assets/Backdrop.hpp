#pragma once
// A backdrop drawn past the stage's sides (its source's view box reaching
// beyond x 0 and 1024) is cooked as three pictures: NAME, the 1024 x 768
// stage, and NAME.beyondLeft and NAME.beyondRight, the scene beside it that
// the bands of a fitted stage show.
#include <string_view>

namespace assets {

inline constexpr std::string_view BEYOND_LEFT = ".beyondLeft";
inline constexpr std::string_view BEYOND_RIGHT = ".beyondRight";

// How far the scene runs on past each side, in stage units: enough for a
// 2.5:1 screen (a 1024 x 768 stage inside 1920 x 768).
inline constexpr double BEYOND_WIDTH = 448;

} // namespace assets
