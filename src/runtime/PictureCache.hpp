#pragma once
// Rasterized pictures, text and lines, cached at the scale they are shown
// at, and the pixel-true hit test read from them.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/ClipDef.hpp"
#include "runtime/Picture.hpp"
#include "runtime/Raster.hpp"

struct _PangoContext;

namespace rt {

class TextField;
class Shape;

// Quantized scale for cache keys: scales closer than this share a raster.
int64_t quantizeScale(double s);

// Alpha above this (of 255) counts as drawn for taps.
constexpr unsigned PROBE_ALPHA = 26;

class PictureCache {
public:
    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // sx, sy: output pixels per local unit, signed (negative mirrors).
    // Null when there is nothing to draw (or the source is bad: reported once).
    std::shared_ptr<const Raster> picture(const PictureDefPtr& def, double sx, double sy);
    // The picture at (sx, sy) resampled from its raster `base` drawn at
    // (bsx, bsy), for a scale that is still changing; not kept.
    std::shared_ptr<const Raster> resampled(const PictureDef& def, const Raster& base, double bsx, double bsy, double sx,
                                            double sy);
    bool hasPicture(const PictureDef& def, double sx, double sy) const {
        return pics_.count({&def, quantizeScale(sx), quantizeScale(sy)}) > 0;
    }
    // Drawing ahead: newWants() starts a new set of what may be shown next
    // (the old set is no longer kept for its sake); want() puts the picture
    // at that scale in the set, true when it is drawn already.
    // rank: the place in the set, 0 the most likely to be shown; over the
    // budget the least likely go first.
    void newWants();
    bool want(const PictureDef& def, double sx, double sy, size_t rank);
    void wantDrawn(const PictureDefPtr& def, double sx, double sy, size_t rank); // draws it, in the set
    // Drawing ahead on a worker thread, which draws rasters only (it
    // touches no display object and no entry of the cache): the picture
    // at that scale is drawn there and joins the cache, in the set of
    // wants with that rank, when collectAhead() takes it in. A frame that
    // needs it first takes it from the worker (waiting if it is being
    // drawn) rather than drawing it twice.
    void drawAhead(const PictureDefPtr& def, double sx, double sy, size_t rank);
    bool drawingAhead(const PictureDef& def, double sx, double sy) const; // queued, being drawn or done
    size_t aheadPending() const; // queued or being drawn, not yet taken in
    size_t aheadBytes() const;   // what the pending ones will take
    void collectAhead();         // the finished ones into the cache
    // Until nothing is pending or the deadline has passed, the calling
    // thread draws queued pictures that fit in the time left (the big ones
    // stay the worker's) and otherwise waits for the worker: drawing ahead
    // goes on however little the system gives the worker.
    void helpAhead(std::chrono::steady_clock::time_point deadline);
    void cancelAhead(); // forgets the queued ones; the one being drawn still joins
    // Puts the pictures at the head of the worker's queue, in this order (a
    // frame waits for them), whatever the budget.
    void drawSoon(const std::vector<std::pair<PictureDefPtr, std::pair<double, double>>>& pictures);
    // About how long drawing the picture at that scale takes, in microseconds.
    static double drawCostUs(const PictureDef& def, double sx, double sy);
    // Evicts what is neither in the set nor shown by the last frame, least
    // recently used first, then what the set holds after `rank` (less
    // likely to be shown), the least likely first, until bytes() is at
    // most limit; false if it cannot.
    bool makeRoom(size_t limit, size_t rank = SIZE_MAX);
    // About what the picture's raster at that scale takes.
    static size_t rasterBytes(const PictureDef& def, double sx, double sy);
    std::shared_ptr<const Raster> text(const TextField& t, double sx, double sy);
    std::shared_ptr<const Raster> shape(const Shape& s, double sx, double sy);

    // Composites made from an object's subtree (the glow), valid while the
    // signature matches.
    std::shared_ptr<const Raster> composite(const DisplayObject& o, uint64_t signature);
    void putComposite(const DisplayObject& o, uint64_t signature, std::shared_ptr<const Raster> r);

    // Pixel-true test at a local point, read from the picture's raster at
    // (sx, sy); false outside the picture.
    bool opaqueAt(const PictureDef& def, double lx, double ly, double sx, double sy);
    // The same for a picture on the stage at the scale the frame draws it
    // at: a raster drawn for the test is the frame's own, so it is kept
    // (the pointer resting over a screen not yet shown draws it once).
    bool opaqueAtShown(const PictureDefPtr& def, double lx, double ly, double sx, double sy);

    // Ends a frame: forgets dead objects' entries and evicts the least
    // recently used rasters over the budget (never one used this frame).
    void endFrame();
    void clear();
    // Everything drawn from a source so far, on the worker too.
    uint64_t drawnInAll() const { return rasterizations_ + aheadDrawn_; }
    void setBudget(size_t bytes) { budget_ = bytes; }
    // Pictures drawn this many pixels or more are packed (Raster::pack):
    // the big flat ones hold most of the bytes, and small ones blit faster
    // as pixels.
    void setPackFrom(size_t pixels) { packFrom_ = pixels; }
    size_t budget() const { return budget_; }
    size_t bytes() const { return bytes_; }
    size_t entries() const { return pics_.size() + objs_.size() + comps_.size(); }
    uint64_t rasterizations() const { return rasterizations_; } // on this thread

    // Bad sources are reported here once each (default: standard error).
    std::function<void(const std::string&)> onError;

    struct Svg;
    struct TextLayout;
    class Worker;

private:
    struct PicKey {
        const PictureDef* def;
        int64_t qx, qy;
        bool operator==(const PicKey&) const = default;
    };
    struct PicKeyHash {
        size_t operator()(const PicKey& k) const;
    };
    struct PicEntry {
        PictureDefPtr def; // keeps the key's address from being reused
        std::shared_ptr<const Raster> raster;
        uint64_t lastUsed = 0;
        bool recurring = false; // drawn again after being dropped: a looping animation's scale
        uint64_t wantSet = 0; // drawn ahead for that set of wants
        size_t wantRank = 0;
    };
    struct ObjEntry {
        std::weak_ptr<const DisplayObject> owner;
        uint64_t version = 0;
        int64_t qx = 0, qy = 0;
        std::shared_ptr<const Raster> raster;
        std::shared_ptr<TextLayout> layout; // text only
        uint64_t lastUsed = 0;
    };
    struct SvgEntry {
        PictureDefPtr def;
        std::shared_ptr<Svg> svg; // null when the source is bad
        uint64_t lastUsed = 0;
    };

    std::unordered_map<PicKey, PicEntry, PicKeyHash> pics_;
    std::unordered_map<uint64_t, ObjEntry> objs_;      // text and lines, by object serial
    std::unordered_map<uint64_t, ObjEntry> comps_;     // composites, by object serial
    std::unordered_map<const PictureDef*, SvgEntry> svgs_;
    size_t bytes_ = 0;
    size_t budget_ = size_t(256) << 20;
    size_t packFrom_ = 0;
    uint64_t frame_ = 1;
    ::_PangoContext* textContext_ = nullptr; // one for every layout
    uint64_t rasterizations_ = 0;
    uint64_t aheadDrawn_ = 0;
    std::unique_ptr<Worker> worker_; // started by the first drawAhead()
    uint64_t wantSet_ = 1;
    std::vector<std::pair<uint64_t, uint64_t>> endedSets_; // sets of wants lately replaced, and the frame
    size_t picsMade_ = 0; // picture rasters made this frame
    static constexpr size_t SPARE_SCALES = 3; // kept per picture besides those in use
    // What a set of wants held is left alone by drawing ahead this long after the set was replaced.
    static constexpr uint64_t WANTED_GRACE_FRAMES = 30;
    // Scales a looping animation comes back to are kept besides those, up to this many a picture.
    static constexpr size_t RECURRING_SCALES = 32;
    std::unordered_set<PicKey, PicKeyHash> dropped_; // spare scales dropped, to know one that comes back
    // Pictures drawn for hit tests only, the latest few: a tap searching
    // its target tests the same unshown picture thousands of times.
    std::vector<std::pair<PicKey, std::shared_ptr<const Raster>>> probed_;
    static constexpr size_t PROBED_KEPT = 4;
    static constexpr size_t PROBED_BYTES = size_t(16) << 20;

    Svg* svgFor(const PictureDefPtr& def);
    std::shared_ptr<Svg> loadSvg(const PictureDef& def);
    ObjEntry& objEntry(const DisplayObject& o);
    void setRaster(std::shared_ptr<const Raster>& slot, std::shared_ptr<const Raster> r);
    // Evicts least recently used first, what is wanted ahead last (the
    // least likely first; all of it when evenWanted, else only what ranks
    // after wantedAfter), never what was used since frame `keepFrom`,
    // until bytes() <= limit.
    void evict(size_t limit, uint64_t keepFrom, bool evenWanted, size_t wantedAfter = SIZE_MAX);
    void report(const std::string& msg);
    // Takes a picture the worker was asked for, if it has it or is drawing
    // it (then waits); null when the caller must draw it (a queued one is
    // taken off the worker's queue).
    std::shared_ptr<const Raster> fromWorker(const PicKey& key);
    void adopt(const PictureDefPtr& def, const PicKey& key, std::shared_ptr<const Raster> r, size_t rank,
               uint64_t wantSet, const std::string& error);
};


// The family of the font Pango actually picks for the text in this format
// (a missing font silently falls back to another).
std::string textFontFamily(const TextDef& format, const std::string& text);

} // namespace rt
