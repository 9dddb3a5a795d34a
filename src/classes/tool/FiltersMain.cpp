/*
 * Packs the given settings into a single glow and hands the object a filter list holding just that
 * one, not added to earlier filters.
 */
#include "classes/tool/FiltersMain.hpp"

namespace classes::tool {

void FiltersMain::toFilterGlede(rt::DisplayObject& obj, uint32_t color, double alpha, double blurX, double blurY,
                                double strength, int quality, bool inner, bool knockout) {
    rt::GlowFilter g;
    g.color = color;
    g.alpha = alpha;
    g.blurX = blurX;
    g.blurY = blurY;
    g.strength = strength;
    g.quality = quality;
    g.inner = inner;
    g.knockout = knockout;
    obj.setFilters({g});
}

} // namespace classes::tool
