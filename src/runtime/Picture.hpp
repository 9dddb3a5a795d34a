#pragma once
#include <string>

#include "runtime/DisplayObject.hpp"

namespace rt {

// A vector picture from the asset library, drawn for this game.
struct PictureDef {
    std::string name;
    std::string svgFile;      // cooked source the renderer rasterizes
    std::string svgData;      // or the SVG text itself
    double width = 0, height = 0; // stage units
    double originX = 0, originY = 0; // where the picture's (0,0) sits inside it
    // A backdrop drawn on past the stage's sides: the scene left and right
    // of it, placed like the picture itself, which the bands beside a
    // fitted stage show.
    std::shared_ptr<const PictureDef> beyondLeft, beyondRight;
};
using PictureDefPtr = std::shared_ptr<const PictureDef>;

// Pixel-true hit tests come from whoever rasterizes pictures; until one is
// installed the picture's bounds stand in.
class Picture;

class PixelProbe {
public:
    virtual ~PixelProbe() = default;
    // True when the picture is drawn (alpha above the threshold) at the local point.
    virtual bool opaqueAt(const PictureDef& def, double lx, double ly) = 0;
    // The same for a picture on the stage, which a probe may read at the
    // scale it is shown at.
    virtual bool opaqueAtShown(const Picture& pic, double lx, double ly);
};

class Picture : public DisplayObject {
public:
    explicit Picture(PictureDefPtr d) : def_(std::move(d)) { assetName = def_->name; }
    const PictureDef& def() const { return *def_; }
    const PictureDefPtr& defPtr() const { return def_; }
    Rect localBounds() const override { return {-def_->originX, -def_->originY, def_->width, def_->height}; }

private:
    PictureDefPtr def_;
};

inline bool PixelProbe::opaqueAtShown(const Picture& pic, double lx, double ly) { return opaqueAt(pic.def(), lx, ly); }

} // namespace rt
