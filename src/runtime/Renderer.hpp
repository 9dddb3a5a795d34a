#pragma once
// The compositor: draws what the display tree holds into one frame of
// output pixels. The 1024 x 768 stage is stretched on both axes to fill the
// output, or (fit) scaled evenly and centred with the bands beside it filled
// from the screen's backdrop. Pictures, text and lines are rasterized once at the scale they are
// shown at and cached; a frame composites cached images at whole output
// pixels and repaints only the areas that changed since the last frame.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/DisplayObject.hpp"
#include "runtime/Picture.hpp"
#include "runtime/Raster.hpp"

namespace rt {

class PictureCache;
class Library;

// How the stage meets the output: stretched on both axes to fill it, or
// scaled by one factor (shapes stay true), centred, the bands filled.
enum class StageScale { Stretch, Fit };

// Stage units to output pixels: out = stage * s + t.
struct StageTransform {
    double sx = 1, sy = 1, tx = 0, ty = 0;
    PixelRect stageRect; // the output pixels the stage itself covers
    Point toStage(double px, double py) const { return {(px - tx) / sx, (py - ty) / sy}; }
};
StageTransform stageTransform(StageScale mode, int width, int height);

struct RenderStats {
    size_t items = 0;          // cached images composited into the frame
    size_t rasterized = 0;     // pictures, texts, lines drawn from their sources this frame
    size_t composites = 0;     // filtered objects recomposed this frame
    long long repainted = 0;   // output pixels repainted
    size_t cacheBytes = 0;
    size_t cacheEntries = 0;
    size_t shownBytes = 0;     // of the distinct images the frame composited
    bool held = false; // the frame was held back (see setHoldUntilDrawn)
};

class Renderer {
public:
    explicit Renderer(int width = 1024, int height = 768);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A new size repaints everything and redraws pictures at the new scale.
    void setOutputSize(int width, int height);
    int width() const;
    int height() const;
    // Stretch unless told; a change repaints everything.
    void setStageScale(StageScale mode);
    StageScale stageScale() const;
    const StageTransform& transform() const;

    // Brings the frame up to date with the tree under root (the stage).
    void render(const DisplayObject& root);

    // The frame: premultiplied ARGB (0xAARRGGBB), width() pixels a row.
    const uint32_t* pixels() const;
    uint32_t pixel(int x, int y) const;
    // The areas the last render() repainted (what a presenter must upload).
    const std::vector<PixelRect>& damage() const;
    const RenderStats& stats() const;
    // Everything drawn from its source so far, hit tests' pictures included.
    uint64_t rasterizations() const;

    // Writes the frame as it stands; returns an error text or "".
    std::string writePng(const std::string& file) const;

    // Hit tests from the pictures' own alpha; install with Stage::setPixelProbe.
    std::shared_ptr<PixelProbe> pixelProbe();

    // Pictures drawn ahead, in idle time: queues every picture the asset
    // (a picture, or a clip with its nested clips) shows when placed on the
    // stage at the given scale: on every frame, or (frame >= 1) on that
    // frame, with nested clips that play by themselves on all their frames
    // and the others on the frame they start at. A later frame showing
    // them finds them drawn. Queue the most
    // likely first: over the budget, what was queued is kept before what
    // is not, and drawing ahead makes room only by evicting what is neither
    // queued nor shown (the screen that was left); a picture it finds no room
    // for waits, and those after it are drawn.
    void prepare(const Library& library, const std::string& asset, double scaleX = 1, double scaleY = 1,
                 int frame = 0);
    // Forgets the queue (the child went elsewhere): what it held is no
    // longer kept for its sake.
    void cancelPrepare();
    // Queued pictures go to a worker thread that draws rasters only (it
    // touches no display object), at the lowest priority: on one core it
    // draws while this thread sleeps. prepareUntil() hands them over and
    // waits for the worker until the deadline; the window's sleep after it
    // is the worker's too. What it finished joins the cache at the next
    // render() or prepareUntil().
    bool prepareUntil(std::chrono::steady_clock::time_point deadline); // true while some are left
    size_t preparing() const; // queued, or on the worker
    bool drawingAhead() const; // the worker has some still to draw or to hand back

    // Frames that follow one another in time (a window): a picture whose
    // scale changed since the last frame is resampled from its last
    // raster instead of drawn afresh, until its scale holds for a frame.
    // Off by default: a screenshot is always drawn exactly.
    void setLiveZoom(bool on);
    // A window's frames: when what a frame shows anew would take long to
    // draw (a screen whose pictures drawing ahead had not reached), the
    // frame is held back: the last one stays on show, nothing is repainted,
    // and the worker drawing ahead draws those pictures first; a later
    // render() shows the frame whole once they are drawn (or after a few
    // held frames in any case). A frame is never shown partly drawn. Off
    // by default: a screenshot is always the frame asked for.
    void setHoldUntilDrawn(bool on);
    bool held() const; // the last render() was held back

    void setBackground(uint32_t rgb); // what shows where nothing is drawn
    // The cache's budget; scaled, it is the budget of a stage-sized output
    // (1024 x 768) and grows with the output's area above that.
    void setCacheBudget(size_t bytes, bool scaled = false);
    // Or: the bytes the last frame's images take, and this many more (what
    // is drawn ahead, and what is left of the screens before). What a
    // screen shows always fits, and the rest does not grow with the output.
    void setCacheBudgetBeyondShown(size_t bytes);
    size_t cacheBudget() const;
    void repaintAll();                 // the next frame repaints every pixel
    void dropCaches();                 // and draws every picture again
    // Bad picture sources are reported here, once each (default: stderr).
    void setErrorHandler(std::function<void(const std::string&)> f);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace rt
