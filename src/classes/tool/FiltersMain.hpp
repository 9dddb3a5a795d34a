#pragma once
#include <cstdint>

#include "runtime/DisplayObject.hpp"

namespace classes::tool {

class FiltersMain {
public:
    // Replaces the object's filter list with one glow.
    static void toFilterGlede(rt::DisplayObject& obj, uint32_t color = 0xFF0000, double alpha = 0.5,
                              double blurX = 25, double blurY = 25, double strength = 2, int quality = 1,
                              bool inner = false, bool knockout = false);
};

} // namespace classes::tool
