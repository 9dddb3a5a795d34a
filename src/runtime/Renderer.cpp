#include "runtime/Renderer.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Glow.hpp"
#include "runtime/Library.hpp"
#include "runtime/PictureCache.hpp"
#include "runtime/Shape.hpp"
#include "runtime/Stage.hpp"
#include "runtime/TextField.hpp"

namespace rt {

namespace {

// Local units to output pixels: scale, then translate.
struct Xf {
    double sx, sy, tx, ty;
    Xf inner(const DisplayObject& o) const {
        return {o.scaleX * sx, o.scaleY * sy, o.x * sx + tx, o.y * sy + ty};
    }
};

// Far past any output, clamped (a position of +-3e9, or NaN, read from
// somewhere), so the conversion and the sums after it stay in range.
int snap(double v) {
    constexpr int LIMIT = 1 << 28;
    if (!(v > -LIMIT)) return -LIMIT;
    if (v > LIMIT) return LIMIT;
    return int(std::floor(v + 0.5));
}

constexpr PixelRect NO_CLIP{-(1 << 28), -(1 << 28), 1 << 29, 1 << 29};

// One cached image placed in the frame, drawn only inside its clip.
struct Item {
    std::shared_ptr<const Raster> r;
    int x, y;
    unsigned alpha; // 0..255
    uint64_t id;    // the object's serial
    PixelRect clip = NO_CLIP;
    // Valid during the frame that made it: what a backdrop is drawn from.
    const Picture* pic = nullptr;
    Xf m{};
    PixelRect rect() const { return PixelRect{x, y, r->width(), r->height()}.intersected(clip); }
};

// The bands' copies of the backdrop: serials never handed to objects.
constexpr uint64_t BAND_ID = 0xFFFF'FFFF'0000'0000ull;

struct Hash {
    uint64_t h = 0xcbf29ce484222325ull;
    void add(uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0x100000001b3ull;
    }
    void add(double v) {
        uint64_t b;
        std::memcpy(&b, &v, 8);
        add(b);
    }
};

// Where the pixel probe reads its scale: shared so the probe may outlive
// the renderer (it then answers from bounds).
struct ProbeScale {
    double sx = 1, sy = 1;
};

class CacheProbe : public PixelProbe {
public:
    CacheProbe(std::weak_ptr<PictureCache> c, std::shared_ptr<ProbeScale> s) : cache_(std::move(c)), scale_(std::move(s)) {}
    bool opaqueAt(const PictureDef& def, double lx, double ly) override {
        auto c = cache_.lock();
        if (!c) return Rect{-def.originX, -def.originY, def.width, def.height}.contains(lx, ly);
        return c->opaqueAt(def, lx, ly, scale_->sx, scale_->sy);
    }
    // Read from the raster the frame drew, at the scale the renderer
    // reaches it with (products taken in its order, so the cache key
    // matches): an unshown scale would be drawn for every test.
    bool opaqueAtShown(const Picture& pic, double lx, double ly) override {
        auto c = cache_.lock();
        const PictureDef& def = pic.def();
        if (!c) return Rect{-def.originX, -def.originY, def.width, def.height}.contains(lx, ly);
        std::vector<const DisplayObject*>& chain = chain_;
        chain.clear();
        for (const DisplayObject* o = &pic; o; o = o->parent()) chain.push_back(o);
        double sx = scale_->sx, sy = scale_->sy;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            sx = (*it)->scaleX * sx;
            sy = (*it)->scaleY * sy;
        }
        if (sx == 0 || sy == 0) return false;
        return c->opaqueAtShown(pic.defPtr(), lx, ly, sx, sy);
    }

private:
    std::weak_ptr<PictureCache> cache_;
    std::shared_ptr<ProbeScale> scale_;
    std::vector<const DisplayObject*> chain_;
};

} // namespace

StageTransform stageTransform(StageScale mode, int w, int h) {
    StageTransform t;
    w = std::max(1, w);
    h = std::max(1, h);
    if (mode == StageScale::Stretch) {
        t.sx = w / Stage::WIDTH;
        t.sy = h / Stage::HEIGHT;
        t.stageRect = {0, 0, w, h};
        return t;
    }
    double s = std::min(w / Stage::WIDTH, h / Stage::HEIGHT);
    int sw = std::clamp(snap(Stage::WIDTH * s), 1, w), sh = std::clamp(snap(Stage::HEIGHT * s), 1, h);
    // Whole-pixel offsets, so that the stage's pixels are those of a
    // window of exactly its size.
    int ox = (w - sw) / 2, oy = (h - sh) / 2;
    t.sx = t.sy = s;
    t.tx = ox;
    t.ty = oy;
    t.stageRect = {ox, oy, sw, sh};
    return t;
}

struct Renderer::Impl {
    int w = 0, h = 0;
    double osx = 1, osy = 1; // output pixels per stage unit
    StageScale mode = StageScale::Stretch;
    StageTransform xf;
    PixelRect clip = NO_CLIP; // what the items being collected are clipped to
    std::vector<uint32_t> fb;
    uint32_t background = 0xFFFFFFFFu;
    std::shared_ptr<PictureCache> cache = std::make_shared<PictureCache>();
    std::shared_ptr<ProbeScale> probeScale = std::make_shared<ProbeScale>();
    std::shared_ptr<PixelProbe> probe;
    std::vector<Item> items, prev;
    std::unordered_map<uint64_t, size_t> prevIndex;
    std::vector<uint8_t> prevSeen;
    std::vector<PixelRect> damage;
    // What changed is kept per band of TH rows as spans of columns; painting
    // goes in pieces of at most TW columns so that a piece can start at the
    // topmost picture that covers it opaquely.
    static constexpr int TW = 64, TH = 16;
    int tilesY = 0;
    struct Span {
        int a, b;
    };
    std::vector<std::vector<Span>> dirty; // per band
    // Bands whose dirty share passed BROAD_IN / BROAD_OF of the width.
    static constexpr int BROAD_IN = 1, BROAD_OF = 2;
    std::vector<uint8_t> broad;
    bool repaintAll = true;
    RenderStats stats;
    size_t composites = 0;
    struct Prep {
        PictureDefPtr def;
        double sx, sy; // stage scale, before the output's
    };
    std::vector<Prep> prep; // drawn from the front
    size_t prepNext = 0;
    std::vector<Prep> waiting; // passed over for want of room, tried again after the rest

    // (tx, ty): where the asset's origin sits on the stage; frame 0 walks
    // every frame of the clip.
    void prepareWalk(const Library& lib, const std::string& name, double sx, double sy, double tx, double ty, int frame,
                     int depth, std::set<std::tuple<const void*, int64_t, int64_t>>& seen) {
        if (depth > 32) return;
        auto add = [&](const PictureDefPtr& pic, double x, double y) {
            if (seen.insert({pic.get(), quantizeScale(x), quantizeScale(y)}).second) prep.push_back({pic, x, y});
        };
        if (auto pic = lib.picture(name)) {
            add(pic, sx, sy);
            // A backdrop is also shown in the bands beside a fitted stage:
            // the scene it continues into, or itself mirrored.
            Rect b{tx - pic->originX * sx, ty - pic->originY * sy, pic->width * sx, pic->height * sy};
            if (sx < 0) b = {b.x + b.w, b.y, -b.w, b.h};
            if (sy < 0) b = {b.x, b.y + b.h, b.w, -b.h};
            if (b.x <= 0 && b.y <= 0 && b.right() >= Stage::WIDTH && b.bottom() >= Stage::HEIGHT) {
                if (xf.stageRect.w < w) {
                    if (pic->beyondLeft && pic->beyondRight && sx > 0 && sy > 0) {
                        // Wider bands than the scene take its mirrored copies too.
                        const double band = (w - xf.stageRect.w) / 2.0 / osx;
                        for (const auto& piece : {pic->beyondLeft, pic->beyondRight}) {
                            add(piece, sx, sy);
                            if (piece->width * sx < band) add(piece, -sx, sy);
                        }
                    } else {
                        add(pic, -sx, sy);
                    }
                }
                if (xf.stageRect.h < h) add(pic, sx, -sy);
            }
            return;
        }
        auto def = lib.clip(name);
        if (!def) return;
        for (const auto& p : def->placements) {
            if (p.asset.empty() || p.scaleX == 0 || p.scaleY == 0 || (frame > 0 && !p.activeAt(frame))) continue;
            int inner = 0;
            if (frame > 0)
                if (auto c = lib.clip(p.asset)) {
                    // Placed on a frame it stops there; else it plays unless its first frame stops it.
                    auto acts = c->actions.find(1);
                    const bool stops = p.startFrame > 0 ||
                                       (acts != c->actions.end() &&
                                        std::any_of(acts->second.begin(), acts->second.end(),
                                                    [](const FrameAction& a) { return a.kind == FrameAction::Kind::Stop; }));
                    if (!p.playing.value_or(c->autoplay && !stops)) inner = p.startFrame > 0 ? p.startFrame : 1;
                }
            if (seen.insert({&p, quantizeScale(sx), quantizeScale(sy) ^ (int64_t(inner) << 40)}).second)
                prepareWalk(lib, p.asset, sx * p.scaleX, sy * p.scaleY, tx + sx * p.x, ty + sy * p.y, inner, depth + 1,
                            seen);
        }
    }

    size_t budget = size_t(256) << 20;
    bool budgetScaled = false, budgetBeyondShown = false;
    void applyBudget() {
        double area = double(w) * h / (Stage::WIDTH * Stage::HEIGHT);
        if (budgetBeyondShown) cache->setBudget(stats.shownBytes + budget);
        else cache->setBudget(budgetScaled && area > 1 ? size_t(double(budget) * area) : budget);
    }

    void resize(int nw, int nh) {
        w = std::max(1, nw);
        h = std::max(1, nh);
        applyBudget();
        cache->setPackFrom(size_t(w) * size_t(h) / 8);
        xf = stageTransform(mode, w, h);
        osx = xf.sx;
        osy = xf.sy;
        probeScale->sx = osx;
        probeScale->sy = osy;
        fb.assign(size_t(w) * size_t(h), background);
        tilesY = (h + TH - 1) / TH;
        dirty.assign(size_t(tilesY), {});
        broad.assign(size_t(tilesY), 0);
        prev.clear();
        repaintAll = true;
    }

    // ---- the display list ----

    void collect(const DisplayObject& o, const Xf& parent, double alpha, std::vector<Item>& out) {
        if (!o.visible) return;
        if (o.pastStage && clip != NO_CLIP) {
            const PixelRect kept = clip;
            clip = NO_CLIP;
            collect(o, parent, alpha, out);
            clip = kept;
            return;
        }
        double a = alpha * std::clamp(o.alpha, 0.0, 1.0);
        unsigned a8 = unsigned(std::lround(a * 255));
        if (a8 == 0) return;
        Xf m = parent.inner(o);
        if (m.sx == 0 || m.sy == 0) return;
        if (!o.filters().empty()) {
            if (auto r = filtered(o, m)) {
                int x = snap(m.tx) + r->ox, y = snap(m.ty) + r->oy;
                out.push_back({std::move(r), x, y, a8, o.serial(), clip});
            }
            return;
        }
        if (o.isContainer()) {
            for (const auto& c : static_cast<const Container&>(o).children()) collect(*c, m, a, out);
            return;
        }
        leaf(o, m, a8, out);
    }

    // A picture whose scale changes from frame to frame (a pulse, a zoom)
    // is resampled from the raster it last rested at; it is drawn from its
    // source again once its scale holds for a frame.
    struct Zoom {
        int64_t qx = 0, qy = 0;
        uint64_t frame = 0;
        int64_t pqx = 0, pqy = 0; // as they were before this frame
        uint64_t pframe = 0;
        std::shared_ptr<const Raster> base;
        double bsx = 1, bsy = 1;
    };
    std::unordered_map<uint64_t, Zoom> zooms;
    uint64_t frameNo = 1;
    bool liveZoom = false;

    // Pictures the frame would draw from their sources, while the frame may
    // still be held back for them (see render()).
    bool deferring = false;
    std::vector<std::pair<PictureDefPtr, std::pair<double, double>>> misses;
    bool deferred(const Picture& p, const Xf& m) {
        if (!deferring || cache->hasPicture(p.def(), m.sx, m.sy)) return false;
        misses.push_back({p.defPtr(), {m.sx, m.sy}});
        return true;
    }

    std::shared_ptr<const Raster> picture(const Picture& p, const Xf& m) {
        if (!liveZoom) return deferred(p, m) ? nullptr : cache->picture(p.defPtr(), m.sx, m.sy);
        Zoom& z = zooms[p.serial()];
        const int64_t qx = quantizeScale(m.sx), qy = quantizeScale(m.sy);
        // A frame walked twice (its first walk found pictures to draw) decides as the first walk did.
        if (z.frame != frameNo) {
            z.pqx = z.qx;
            z.pqy = z.qy;
            z.pframe = z.frame;
            z.qx = qx;
            z.qy = qy;
            z.frame = frameNo;
        }
        const bool moving = z.pframe + 1 == frameNo && (qx != z.pqx || qy != z.pqy);
        if (moving && z.base && !cache->hasPicture(p.def(), m.sx, m.sy)) {
            double rx = m.sx / z.bsx, ry = m.sy / z.bsy;
            // Not from a raster much smaller (it would blur) or far larger.
            if (rx > 0.25 && rx < 2 && ry > 0.25 && ry < 2) return cache->resampled(p.def(), *z.base, z.bsx, z.bsy, m.sx, m.sy);
        }
        if (deferred(p, m)) return nullptr;
        auto r = cache->picture(p.defPtr(), m.sx, m.sy);
        z.base = r;
        z.bsx = m.sx;
        z.bsy = m.sy;
        return r;
    }

    void leaf(const DisplayObject& o, const Xf& m, unsigned a8, std::vector<Item>& out) {
        std::shared_ptr<const Raster> r;
        const auto* pic = dynamic_cast<const Picture*>(&o);
        if (pic) r = picture(*pic, m);
        else if (auto* t = dynamic_cast<const TextField*>(&o)) r = cache->text(*t, m.sx, m.sy);
        else if (auto* s = dynamic_cast<const Shape*>(&o)) r = cache->shape(*s, m.sx, m.sy);
        if (!r || r->blank()) return;
        int x = snap(m.tx) + r->ox, y = snap(m.ty) + r->oy;
        out.push_back({std::move(r), x, y, a8, o.serial(), clip, pic, m});
    }

    // What a filtered object's pixels depend on: everything in its subtree
    // but its own placement (and the scale it is drawn at).
    void signature(const DisplayObject& o, Hash& hs, bool self) {
        hs.add(o.serial());
        hs.add(o.contentVersion());
        hs.add(o.filterVersion());
        if (!self) {
            hs.add(uint64_t(o.visible));
            if (!o.visible) return;
            hs.add(o.x);
            hs.add(o.y);
            hs.add(o.scaleX);
            hs.add(o.scaleY);
            hs.add(o.alpha);
        }
        if (o.isContainer()) {
            const auto& kids = static_cast<const Container&>(o).children();
            hs.add(uint64_t(kids.size()));
            for (const auto& c : kids) signature(*c, hs, false);
        }
    }

    std::shared_ptr<const Raster> filtered(const DisplayObject& o, const Xf& m) {
        Hash hs;
        signature(o, hs, true);
        hs.add(uint64_t(quantizeScale(m.sx)));
        hs.add(uint64_t(quantizeScale(m.sy)));
        hs.add(osx);
        hs.add(osy);
        if (auto r = cache->composite(o, hs.h)) return r;

        // The whole subtree into one image, its origin on pixel (0,0).
        std::vector<Item> inner;
        Xf base{m.sx, m.sy, 0, 0};
        PixelRect outerClip = clip;
        clip = NO_CLIP;
        // A composite is kept: it is made whole, its pictures drawn here if need be.
        const bool outerDeferring = deferring;
        deferring = false;
        if (o.isContainer()) {
            for (const auto& c : static_cast<const Container&>(o).children()) collect(*c, base, 1.0, inner);
        } else {
            leaf(o, base, 255, inner);
        }
        deferring = outerDeferring;
        clip = outerClip;
        ++composites;
        PixelRect bounds;
        for (const auto& it : inner) bounds = bounds.united(it.rect());
        if (bounds.empty()) {
            cache->putComposite(o, hs.h, nullptr);
            return nullptr;
        }
        auto content = std::make_shared<Raster>(bounds.w, bounds.h);
        content->ox = bounds.x;
        content->oy = bounds.y;
        PixelRect all{0, 0, bounds.w, bounds.h};
        for (const auto& it : inner)
            blit(content->data(), bounds.w, all, *it.r, it.x - bounds.x, it.y - bounds.y, it.alpha);
        std::shared_ptr<Raster> cur = content;
        // Filter sizes are stage units: they stretch with the stage, not
        // with the object's own scale.
        for (const auto& f : o.filters()) cur = applyGlow(*cur, f, f.blurX * osx, f.blurY * osy);
        cur->seal();
        cache->putComposite(o, hs.h, cur);
        return cur;
    }

    // ---- the bands beside a fitted stage ----

    // The backdrop is the topmost picture that covers the whole stage
    // opaquely. A backdrop drawn on past the stage's sides shows that scene
    // in the bands beside it; any other is shown mirrored about the stage's
    // edge next to the band, so the colours run on without a seam. Pictures
    // above it that cover the whole stage too (a veil behind a dialog) go
    // with it.
    void addBands() {
        const PixelRect S = xf.stageRect;
        auto covers = [&](const Item& it) {
            return it.pic && PixelRect{it.x, it.y, it.r->width(), it.r->height()}.contains(S);
        };
        size_t first = items.size();
        for (size_t i = items.size(); i-- > 0;) {
            const Item& it = items[i];
            if (covers(it) && it.alpha == 255 &&
                it.r->opaqueOver(S.x - it.x, S.right() - it.x, S.y - it.y, S.bottom() - it.y)) {
                first = i;
                break;
            }
        }
        std::vector<Item> band;
        uint64_t k = 0;
        auto place = [&](const Item& it, const PictureDefPtr& def, const Xf& mm, const PixelRect& where) {
            ++k;
            if (where.empty()) return;
            auto r = cache->picture(def, mm.sx, mm.sy);
            if (!r || r->blank()) return;
            band.push_back({r, snap(mm.tx) + r->ox, snap(mm.ty) + r->oy, it.alpha, BAND_ID + k, where});
        };
        for (size_t i = first; i < items.size(); ++i) {
            const Item& it = items[i];
            if (!covers(it)) continue;
            const Xf m = it.m;
            const PictureDef& def = it.pic->def();
            const PixelRect left{0, 0, S.x, h}, right{S.right(), 0, w - S.right(), h};
            if (def.beyondLeft && def.beyondRight && m.sx > 0 && m.sy > 0) {
                beside(it, def.beyondLeft, m, left, -1, place);
                beside(it, def.beyondRight, m, right, 1, place);
            } else {
                place(it, it.pic->defPtr(), {-m.sx, m.sy, 2.0 * S.x - m.tx, m.ty}, left);
                place(it, it.pic->defPtr(), {-m.sx, m.sy, 2.0 * S.right() - m.tx, m.ty}, right);
            }
            // Above and below the stage.
            place(it, it.pic->defPtr(), {m.sx, -m.sy, m.tx, 2.0 * S.y - m.ty}, {S.x, 0, S.w, S.y});
            place(it, it.pic->defPtr(), {m.sx, -m.sy, m.tx, 2.0 * S.bottom() - m.ty}, {S.x, S.bottom(), S.w, h - S.bottom()});
        }
        items.insert(items.begin(), band.begin(), band.end());
    }

    // The scene beside the stage, then, on a screen wider than it was drawn
    // for, copies of it running outward, each mirrored about the outer edge
    // of the one before so that they join without a seam.
    template <class Place>
    void beside(const Item& it, const PictureDefPtr& piece, Xf m, const PixelRect& where, int dir, Place& place) {
        const double x0 = -piece->originX, x1 = x0 + piece->width;
        // Copies narrower than a few pixels (a tiny stage on a huge screen)
        // leave the rest to the background.
        for (int n = 0; n < 64; ++n) {
            place(it, piece, m, where);
            const double a = m.tx + x0 * m.sx, b = m.tx + x1 * m.sx;
            const double outer = dir < 0 ? std::min(a, b) : std::max(a, b);
            if (dir < 0 ? outer <= where.x : outer >= where.right()) break;
            m = {-m.sx, m.sy, 2.0 * outer - m.tx, m.ty};
        }
    }

    // ---- what changed ----

    // Only the columns where the image draws something in each band: the
    // corners of a ball or the space around a star stay clean.
    void addDamage(const Item& it) {
        const Raster& r = *it.r;
        PixelRect c = it.rect().intersected({0, 0, w, h});
        if (c.empty()) return;
        for (int ty = c.y / TH; ty <= (c.bottom() - 1) / TH; ++ty) {
            int y0 = std::max(c.y, ty * TH) - it.y, y1 = std::min(c.bottom(), (ty + 1) * TH) - it.y;
            int a = INT32_MAX, b = INT32_MIN;
            for (int y = y0; y < y1; ++y) {
                const Raster::Span *s = r.rowBegin(y), *e = r.rowEnd(y);
                if (s == e) continue;
                a = std::min(a, int(s->x));
                b = std::max(b, int((e - 1)->x + (e - 1)->len));
            }
            if (a >= b) continue;
            a = std::max(c.x, it.x + a);
            b = std::min(c.right(), it.x + b);
            if (a >= b) continue;
            dirty[size_t(ty)].push_back({a, b});
        }
    }

    void diff() {
        for (auto& d : dirty) d.clear();
        if (repaintAll) {
            for (auto& d : dirty) d.push_back({0, w});
        } else {
            prevIndex.clear();
            for (size_t i = 0; i < prev.size(); ++i) prevIndex.emplace(prev[i].id, i);
            prevSeen.assign(prev.size(), 0);
            size_t lastOld = 0;
            bool any = false;
            for (const auto& it : items) {
                auto f = prevIndex.find(it.id);
                if (f == prevIndex.end()) {
                    addDamage(it);
                    continue;
                }
                const Item& old = prev[f->second];
                prevSeen[f->second] = 1;
                if (old.r != it.r || old.x != it.x || old.y != it.y || old.alpha != it.alpha || old.clip != it.clip) {
                    addDamage(old);
                    addDamage(it);
                } else if (any && f->second < lastOld) {
                    // Moved below something it used to cover: where they meet changed.
                    addDamage(it);
                }
                if (!any || f->second > lastOld) lastOld = f->second;
                any = true;
            }
            for (size_t i = 0; i < prev.size(); ++i)
                if (!prevSeen[i]) addDamage(prev[i]);
        }
        // Each band's spans sorted and joined (a gap too small to be worth
        // a piece of its own is painted too).
        constexpr int JOIN = 8;
        for (auto& d : dirty) {
            if (d.size() < 2) continue;
            std::sort(d.begin(), d.end(), [](const Span& x, const Span& y) { return x.a < y.a; });
            size_t n = 0;
            for (size_t i = 1; i < d.size(); ++i) {
                if (d[i].a <= d[n].b + JOIN) d[n].b = std::max(d[n].b, d[i].b);
                else d[++n] = d[i];
            }
            d.resize(n + 1);
        }
        // A band mostly dirty (many movers, a scrolling scene) is repainted
        // whole in one pass over its items: finding each piece's cover
        // costs more than it saves there.
        for (size_t ty = 0; ty < dirty.size(); ++ty) {
            auto& d = dirty[ty];
            long long cols = 0;
            for (const Span& sp : d) cols += sp.b - sp.a;
            broad[ty] = cols * BROAD_OF > (long long)w * BROAD_IN;
            if (broad[ty]) d.assign(1, Span{0, w});
        }
        // As rectangles: a band's spans, joined with the one below when it
        // covers the same columns.
        damage.clear();
        std::vector<size_t> open, next; // entries ending on the band above
        for (int ty = 0; ty < tilesY; ++ty) {
            next.clear();
            for (const Span& sp : dirty[size_t(ty)]) {
                PixelRect r = PixelRect{sp.a, ty * TH, sp.b - sp.a, TH}.intersected({0, 0, w, h});
                bool joined = false;
                for (size_t k : open)
                    if (damage[k].x == r.x && damage[k].w == r.w && damage[k].bottom() == r.y) {
                        damage[k].h += r.h;
                        next.push_back(k);
                        joined = true;
                        break;
                    }
                if (!joined) {
                    damage.push_back(r);
                    next.push_back(damage.size() - 1);
                }
            }
            open.swap(next);
        }
    }

    // ---- painting ----

    // Each dirty piece is painted from the topmost image that covers all of
    // it opaquely, or from the background when none does: what lies under
    // opaque pictures (the background most of all) is never read.
    struct Near {
        const Item* it;
        PixelRect rect;
    };
    std::vector<Near> bandItems, spanItems;
    std::vector<const Item*> hits, runHits;

    // Neighbouring pieces that start from the same image are painted as one.
    void paintRun(const PixelRect& r, bool covered) {
        if (r.empty()) return;
        stats.repainted += r.area();
        if (!covered) fillRect(fb.data(), w, r, background);
        for (size_t k = runHits.size(); k-- > 0;) {
            const Item& it = *runHits[k];
            blit(fb.data(), w, r.intersected(it.clip), *it.r, it.x, it.y, it.alpha);
        }
    }

    // The whole band, every item over it in order from the topmost that
    // covers it opaquely (or the background).
    void paintBand(const PixelRect& band) {
        stats.repainted += band.area();
        size_t from = 0;
        bool covered = false;
        for (size_t i = items.size(); i-- > 0;) {
            const Item& it = items[i];
            if (it.alpha == 255 && it.rect().contains(band) &&
                it.r->opaqueOver(band.x - it.x, band.right() - it.x, band.y - it.y, band.bottom() - it.y)) {
                from = i;
                covered = true;
                break;
            }
        }
        if (!covered) fillRect(fb.data(), w, band, background);
        for (size_t i = from; i < items.size(); ++i) {
            const Item& it = items[i];
            if (it.y >= band.bottom() || it.y + it.r->height() <= band.y) continue;
            blit(fb.data(), w, band.intersected(it.clip), *it.r, it.x, it.y, it.alpha);
        }
    }

    void paintDirty() {
        stats.repainted = 0;
        for (int ty = 0; ty < tilesY; ++ty) {
            const auto& spans = dirty[size_t(ty)];
            if (spans.empty()) continue;
            PixelRect band = PixelRect{0, ty * TH, w, TH}.intersected({0, 0, w, h});
            if (broad[size_t(ty)]) {
                paintBand(band);
                continue;
            }
            bandItems.clear();
            for (size_t i = items.size(); i-- > 0;) {
                PixelRect ir = items[i].rect();
                if (ir.intersects(band)) bandItems.push_back({&items[i], ir});
            }
            for (const Span& sp : spans) {
                // Only what meets this span is looked at for its pieces.
                spanItems.clear();
                const PixelRect spanRect{sp.a, band.y, sp.b - sp.a, band.h};
                for (const Near& n : bandItems)
                    if (n.rect.intersects(spanRect)) spanItems.push_back(n);
                PixelRect run;
                bool runCovered = false;
                for (int x = sp.a; x < sp.b;) {
                    int e = std::min(sp.b, (x / TW + 1) * TW);
                    PixelRect piece{x, band.y, e - x, band.h};
                    x = e;
                    hits.clear();
                    bool covered = false;
                    for (const Near& n : spanItems) {
                        const Item* it = n.it;
                        const PixelRect& ir = n.rect;
                        if (!ir.intersects(piece)) continue;
                        hits.push_back(it);
                        if (it->alpha == 255 && ir.contains(piece) && it->r->opaqueOver(piece.x - it->x, piece.right() - it->x,
                                                                   piece.y - it->y, piece.bottom() - it->y)) {
                            covered = true;
                            break;
                        }
                    }
                    if (!run.empty() && covered == runCovered && hits == runHits) {
                        run.w += piece.w;
                        continue;
                    }
                    paintRun(run, runCovered);
                    run = piece;
                    runCovered = covered;
                    runHits.swap(hits);
                }
                paintRun(run, runCovered);
            }
        }
    }

    bool holdUntilDrawn = false;
    int heldFrames = 0; // in a row
    static constexpr int MAX_HELD_FRAMES = 6;
    // What a frame may draw from sources before it is held back instead:
    // a frame stays a few milliseconds (some 40 million instructions) at most.
    static constexpr double HOLD_ABOVE_US = 1000;

    void walk(const DisplayObject& root) {
        items.clear();
        Xf out{osx, osy, xf.tx, xf.ty};
        bool bands = xf.stageRect != PixelRect{0, 0, w, h};
        clip = bands ? xf.stageRect : NO_CLIP;
        collect(root, out, 1.0, items);
        clip = NO_CLIP;
        if (bands) addBands();
    }

    void render(const DisplayObject& root) {
        cache->collectAhead(); // what the worker finished since the last frame
        uint64_t before = cache->rasterizations();
        composites = 0;
        misses.clear();
        deferring = holdUntilDrawn && !repaintAll && !prev.empty() && heldFrames < MAX_HELD_FRAMES;
        walk(root);
        deferring = false;
        stats.held = false;
        if (!misses.empty()) {
            double cost = 0;
            for (const auto& [def, s] : misses) cost += PictureCache::drawCostUs(*def, s.first, s.second);
            if (cost > HOLD_ABOVE_US) {
                // The last frame stays on show; the worker draws these first.
                cache->drawSoon(misses);
                misses.clear();
                items.clear();
                damage.clear();
                ++heldFrames;
                ++frameNo; // zooms count it as a frame
                stats.held = true;
                stats.repainted = 0;
                stats.rasterized = size_t(cache->rasterizations() - before);
                stats.composites = composites;
                return;
            }
            misses.clear();
            walk(root); // few and small: drawn in this frame
        }
        heldFrames = 0;
        for (auto& it : items) it.pic = nullptr; // only this frame may read it
        diff();
        paintDirty();
        repaintAll = false;
        std::swap(prev, items);
        items.clear();
        // Pictures not drawn this frame are at rest from now on.
        if (frameNo % 64 == 0) std::erase_if(zooms, [&](const auto& kv) { return kv.second.frame + 1 < frameNo; });
        ++frameNo;
        shownRasters.clear();
        stats.shownBytes = 0;
        for (const auto& it : prev)
            if (shownRasters.insert(it.r.get()).second) stats.shownBytes += it.r->bytes();
        if (budgetBeyondShown) applyBudget();
        cache->endFrame();
        stats.items = prev.size();
        stats.rasterized = size_t(cache->rasterizations() - before);
        stats.composites = composites;
        stats.cacheBytes = cache->bytes();
        stats.cacheEntries = cache->entries();
    }
    std::unordered_set<const Raster*> shownRasters;
};

Renderer::Renderer(int width, int height) : d_(std::make_unique<Impl>()) {
    d_->resize(width, height);
    d_->probe = std::make_shared<CacheProbe>(d_->cache, d_->probeScale);
}

Renderer::~Renderer() = default;

void Renderer::setOutputSize(int width, int height) {
    if (width == d_->w && height == d_->h) return;
    d_->resize(width, height);
}

void Renderer::setStageScale(StageScale mode) {
    if (mode == d_->mode) return;
    d_->mode = mode;
    d_->resize(d_->w, d_->h);
}

StageScale Renderer::stageScale() const { return d_->mode; }
const StageTransform& Renderer::transform() const { return d_->xf; }

int Renderer::width() const { return d_->w; }
int Renderer::height() const { return d_->h; }
void Renderer::render(const DisplayObject& root) { d_->render(root); }
const uint32_t* Renderer::pixels() const { return d_->fb.data(); }
uint32_t Renderer::pixel(int x, int y) const { return d_->fb[size_t(y) * size_t(d_->w) + size_t(x)]; }
const std::vector<PixelRect>& Renderer::damage() const { return d_->damage; }
const RenderStats& Renderer::stats() const { return d_->stats; }
uint64_t Renderer::rasterizations() const { return d_->cache->drawnInAll(); }
std::shared_ptr<PixelProbe> Renderer::pixelProbe() { return d_->probe; }

void Renderer::prepare(const Library& library, const std::string& asset, double scaleX, double scaleY, int frame) {
    Impl& d = *d_;
    std::set<std::tuple<const void*, int64_t, int64_t>> seen;
    const size_t from = d.prep.size();
    d.prepareWalk(library, asset, scaleX, scaleY, 0, 0, std::max(0, frame), 0, seen);
    // What is drawn already is wanted from now on: a frame before the next
    // idle time must not evict it as left behind.
    for (size_t i = from; i < d.prep.size(); ++i)
        d.cache->want(*d.prep[i].def, d.prep[i].sx * d.osx, d.prep[i].sy * d.osy, i);
}

void Renderer::cancelPrepare() {
    d_->prep.clear();
    d_->waiting.clear();
    d_->prepNext = 0;
    d_->cache->cancelAhead();
    d_->cache->newWants();
}

bool Renderer::prepareUntil(std::chrono::steady_clock::time_point deadline) {
    Impl& d = *d_;
    PictureCache& c = *d.cache;
    c.collectAhead();
    // Drawing ahead leaves a little of the budget for what a frame draws
    // that was not foreseen (texts, a new scale).
    const size_t limit = c.budget() / 20 * 19;
    bool full = false; // nothing more can be evicted for it in this call
    // The queue goes to the worker in its order; the room each picture
    // will take is counted from when it is handed over.
    while (d.prepNext < d.prep.size() && std::chrono::steady_clock::now() < deadline) {
        const Impl::Prep& p = d.prep[d.prepNext];
        const double sx = p.sx * d.osx, sy = p.sy * d.osy;
        if (!c.want(*p.def, sx, sy, d.prepNext) && !c.drawingAhead(*p.def, sx, sy)) {
            const size_t need = PictureCache::rasterBytes(*p.def, sx, sy);
            auto fits = [&] {
                const size_t used = c.bytes() + c.aheadBytes();
                return need <= limit && used <= limit - need;
            };
            bool room = fits();
            if (!room && !full && need <= limit) {
                const size_t ahead = c.aheadBytes();
                room = ahead <= limit - need && c.makeRoom(limit - need - ahead, d.prepNext);
                full = !room;
            }
            // One that does not fit waits for a later turn; smaller ones after it may fit.
            if (room) c.drawAhead(p.def, sx, sy, d.prepNext);
            else d.waiting.push_back(p);
        }
        ++d.prepNext;
    }
    if (d.prepNext == d.prep.size()) {
        d.prep.swap(d.waiting);
        d.waiting.clear();
        d.prepNext = 0;
    }
    // This thread helps with what fits in the time left; what the worker
    // finished joins the cache.
    c.helpAhead(deadline);
    c.collectAhead();
    return !d.prep.empty() || c.aheadPending() > 0;
}

size_t Renderer::preparing() const {
    return d_->prep.size() - d_->prepNext + d_->waiting.size() + d_->cache->aheadPending();
}
bool Renderer::drawingAhead() const { return d_->cache->aheadPending() > 0; }
void Renderer::setLiveZoom(bool on) { d_->liveZoom = on; }
void Renderer::setHoldUntilDrawn(bool on) { d_->holdUntilDrawn = on; }
bool Renderer::held() const { return d_->stats.held; }

void Renderer::setBackground(uint32_t rgb) {
    d_->background = 0xFF000000u | (rgb & 0xFFFFFFu);
    d_->repaintAll = true;
}

void Renderer::setCacheBudget(size_t bytes, bool scaled) {
    d_->budget = bytes;
    d_->budgetScaled = scaled;
    d_->budgetBeyondShown = false;
    d_->applyBudget();
}
void Renderer::setCacheBudgetBeyondShown(size_t bytes) {
    d_->budget = bytes;
    d_->budgetScaled = false;
    d_->budgetBeyondShown = true;
    d_->applyBudget();
}
size_t Renderer::cacheBudget() const { return d_->cache->budget(); }
void Renderer::repaintAll() { d_->repaintAll = true; }

void Renderer::dropCaches() {
    d_->cache->clear();
    d_->prev.clear();
    d_->repaintAll = true;
}

void Renderer::setErrorHandler(std::function<void(const std::string&)> f) { d_->cache->onError = std::move(f); }

std::string Renderer::writePng(const std::string& file) const {
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(d_->fb.data())), CAIRO_FORMAT_ARGB32, d_->w, d_->h,
        d_->w * 4);
    cairo_status_t st = cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS)
        return "cannot write the picture \"" + file + "\": " + cairo_status_to_string(st);
    return "";
}

} // namespace rt
