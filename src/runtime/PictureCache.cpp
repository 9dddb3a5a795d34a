#include "runtime/PictureCache.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/Shape.hpp"
#include "runtime/TextField.hpp"

namespace rt {

// Rasters larger than this are not made (a runaway scale would eat memory).
static constexpr long long MAX_RASTER_PIXELS = 4096LL * 4096LL;

// Makes scales comparable as integers, so tiny rounding differences share one raster: 1.0 and
// 1.0001 both give 4096, while 0.5 gives 2048. The sign survives, so a mirrored picture has its
// own key.
int64_t quantizeScale(double s) { return int64_t(std::llround(s * 4096.0)); }

// Owns one reference to the parsed document and releases it when the last shared holder goes.
struct PictureCache::Svg {
    RsvgHandle* handle = nullptr;
    ~Svg() {
        if (handle) g_object_unref(handle);
    }
};

// A field's layout, kept while its format stays: a new text is only set.
struct PictureCache::TextLayout {
    PangoLayout* layout = nullptr;
    TextDef format; // what the layout was set up with
    std::string text;
    ~TextLayout() {
        if (layout) g_object_unref(layout);
    }
};

size_t PictureCache::PicKeyHash::operator()(const PicKey& k) const {
    // The running hash is mixed into each step. A plain XOR of the two scales would cancel out
    // whenever they are equal, which is the common case of an even zoom.
    size_t h = std::hash<const void*>()(k.def);
    h ^= std::hash<int64_t>()(k.qx) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<int64_t>()(k.qy) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

PictureCache::PictureCache() = default;
PictureCache::~PictureCache() {
    objs_.clear(); // layouts before their context
    if (textContext_) g_object_unref(textContext_);
}

void PictureCache::report(const std::string& msg) {
    if (onError) onError(msg);
    else std::fprintf(stderr, "numberpond: %s\n", msg.c_str());
}

// Replaces a raster and keeps bytes_ equal to the sum of those stored. A slot has to be emptied
// through here before its entry is erased, or the count stays too high and eviction starts early.
// A null on either side counts as nothing.
void PictureCache::setRaster(std::shared_ptr<const Raster>& slot, std::shared_ptr<const Raster> r) {
    if (slot) bytes_ -= slot->bytes();
    slot = std::move(r);
    if (slot) bytes_ += slot->bytes();
}

// ---- pixel boxes ----

namespace {

// The whole-pixel box that covers a local rectangle drawn at (sx, sy) with
// the local origin on pixel (0,0), grown by pad pixels.
struct PixBox {
    int x = 0, y = 0, w = 0, h = 0;
};

// Mirrored scales swap the edges, hence the min and max: x from 0 to 10 at scale -2 covers pixels
// -20 to 0. The epsilon keeps rounding noise from adding a pixel, so an edge at 3.0000001 still
// ends at 3.
PixBox pixBox(const Rect& r, double sx, double sy, int pad) {
    double ax = sx * r.x, bx = sx * r.right(), ay = sy * r.y, by = sy * r.bottom();
    constexpr double eps = 1e-6;
    int x0 = int(std::floor(std::min(ax, bx) + eps)) - pad;
    int x1 = int(std::ceil(std::max(ax, bx) - eps)) + pad;
    int y0 = int(std::floor(std::min(ay, by) + eps)) - pad;
    int y1 = int(std::ceil(std::max(ay, by) - eps)) + pad;
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A Cairo context drawing into the raster, with local units mapped in.
struct Canvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // Draws straight into the raster's memory without a copy, so the raster must outlive the
    // canvas. Translation is set before scale, so the offset is in pixels: with scale 2 and ox
    // -20, local x -10 lands on pixel -20 + 20 = 0.
    Canvas(Raster& r, double sx, double sy) {
        surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(r.data()), CAIRO_FORMAT_ARGB32,
                                                      r.width(), r.height(), r.width() * 4);
        cr = cairo_create(surface);
        cairo_translate(cr, -r.ox, -r.oy);
        cairo_scale(cr, sx, sy);
    }
    ~Canvas() {
        cairo_destroy(cr);
        // Pending drawing must reach the raster's memory before anyone reads or seals it, which is
        // why callers close the canvas's scope first.
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
};

std::shared_ptr<Raster> makeRaster(const PixBox& b) {
    // An empty or oversized box gives null, which callers have to expect. The product is taken in
    // 64 bits, as two large int sides would overflow.
    if (b.w <= 0 || b.h <= 0 || (long long)b.w * b.h > MAX_RASTER_PIXELS || b.w > 65535) return nullptr;
    auto r = std::make_shared<Raster>(b.w, b.h);
    r->ox = b.x;
    r->oy = b.y;
    return r;
}

void setColor(cairo_t* cr, unsigned rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}

// Text boxes keep a small gutter inside their box, like any text field.
constexpr double GUTTER = 2;

PangoContext* newTextContext() {
    PangoContext* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* fo = cairo_font_options_create();
    // Unhinted metrics: the layout is the same at every scale, so a field
    // looks alike in a small window and stretched to a TV.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(ctx, fo);
    cairo_font_options_destroy(fo);
    return ctx;
}

void setUpLayout(PangoLayout* layout, const TextDef& f, const std::string& text) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, f.font.c_str());
    pango_font_description_set_weight(desc, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in device units and not in points, so the font size does not depend on a
    // screen resolution.
    pango_font_description_set_absolute_size(desc, std::max(1.0, f.size) * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    // A box 104 wide wraps its text at 100, after a gutter on both sides. The floor of 1 matters
    // because Pango reads a width of -1 as no wrapping at all.
    pango_layout_set_width(layout, int(std::max(1.0, f.width - 2 * GUTTER) * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, f.align == TextDef::Align::Center  ? PANGO_ALIGN_CENTER
                                       : f.align == TextDef::Align::Right ? PANGO_ALIGN_RIGHT
                                                                          : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
}

} // namespace

// ---- pictures ----

// Parses the picture's source; null with the reason in `error` (any thread).
static std::shared_ptr<PictureCache::Svg> openSvg(const PictureDef& def, std::string& error) {
    GError* err = nullptr;
    RsvgHandle* h = nullptr;
    std::string where;
    if (!def.svgData.empty()) {
        where = "its SVG text";
        h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(def.svgData.data()), gsize(def.svgData.size()),
                                      &err);
    } else if (!def.svgFile.empty()) {
        where = "\"" + def.svgFile + "\"";
        h = rsvg_handle_new_from_file(def.svgFile.c_str(), &err);
    } else {
        error = "picture \"" + def.name + "\" has no SVG source (neither a file nor SVG text)";
        return nullptr;
    }
    if (!h) {
        error = "picture \"" + def.name + "\": cannot read the SVG in " + where + ": " +
                (err ? err->message : "unknown error");
        if (err) g_error_free(err);
        return nullptr;
    }
    auto s = std::make_shared<PictureCache::Svg>();
    s->handle = h;
    return s;
}

std::shared_ptr<PictureCache::Svg> PictureCache::loadSvg(const PictureDef& def) {
    std::string error;
    auto s = openSvg(def, error);
    if (!s) report(error);
    return s;
}

PictureCache::Svg* PictureCache::svgFor(const PictureDefPtr& def) {
    auto it = svgs_.find(def.get());
    // A failed load is stored as well, as a null document, so a broken source is not read and
    // reported again on each request while its entry lasts. The entry holds the definition, which
    // keeps the pointer used as key from being reused by another one.
    if (it == svgs_.end()) it = svgs_.emplace(def.get(), SvgEntry{def, loadSvg(*def), 0}).first;
    it->second.lastUsed = frame_;
    return it->second.svg.get();
}

static std::shared_ptr<Raster> rasterizeSvg(RsvgHandle* h, const PictureDef& def, double sx, double sy,
                                            std::string& error) {
    if (sx < 0 || sy < 0) {
        // librsvg refuses a mirrored viewport: draw upright, then flip the pixels.
        auto up = rasterizeSvg(h, def, std::fabs(sx), std::fabs(sy), error);
        if (!up) return nullptr;
        auto r = makeRaster(pixBox({-def.originX, -def.originY, def.width, def.height}, sx, sy, 0));
        // Both boxes come from the same rectangle, once mirrored and once not. The flip below
        // copies pixel for pixel, so it needs equal sizes; otherwise the upright raster is
        // returned.
        if (!r || r->width() != up->width() || r->height() != up->height()) return up;
        const int w = r->width(), hh = r->height();
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < w; ++x)
                r->data()[size_t(y) * size_t(w) + size_t(x)] = up->at(sx < 0 ? w - 1 - x : x, sy < 0 ? hh - 1 - y : y);
        r->seal();
        return r;
    }
    auto r = makeRaster(pixBox({-def.originX, -def.originY, def.width, def.height}, sx, sy, 0));
    if (!r) return nullptr;
    {
        Canvas c(*r, sx, sy);
        // The viewport starts at 0,0 but the picture's local bounds start at minus its origin, so
        // the drawing is moved to match the raster's box.
        cairo_translate(c.cr, -def.originX, -def.originY);
        RsvgRectangle vp{0, 0, def.width, def.height};
        GError* err = nullptr;
        if (!rsvg_handle_render_document(h, c.cr, &vp, &err)) {
            // A drawing error still yields a raster with whatever was drawn before it; the text
            // goes back to the caller, and picture() reports it.
            error = err ? err->message : "unknown error";
            if (err) g_error_free(err);
        }
    }
    r->seal();
    return r;
}

std::shared_ptr<const Raster> PictureCache::resampled(const PictureDef& def, const Raster& base, double bsx, double bsy,
                                                     double sx, double sy) {
    auto r = makeRaster(pixBox({-def.originX, -def.originY, def.width, def.height}, sx, sy, 0));
    if (!r) return nullptr;
    {
        Canvas c(*r, sx / bsx, sy / bsy);
        cairo_translate(c.cr, 0, 0);
        // A packed raster is read from its pixels laid out again, for this once.
        std::vector<uint32_t> unpacked;
        const uint32_t* px = base.data();
        if (base.packed()) {
            base.unpackInto(unpacked);
            px = unpacked.data();
        }
        cairo_surface_t* src = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(px)), CAIRO_FORMAT_ARGB32, base.width(),
            base.height(), base.width() * 4);
        cairo_set_source_surface(c.cr, src, base.ox, base.oy);
        cairo_pattern_set_filter(cairo_get_source(c.cr), CAIRO_FILTER_BILINEAR);
        // The raster is blank: writing the samples is all there is to do.
        cairo_set_operator(c.cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(c.cr);
        cairo_surface_destroy(src);
    }
    r->sealResampled(base, bsx / sx, bsy / sy);
    return r;
}

// ---- drawing ahead on a worker thread ----

class PictureCache::Worker {
public:
    struct Job {
        PictureDefPtr def;
        double sx, sy;
        size_t rank;
        uint64_t wantSet;
        PicKey key;
        size_t bytes;
        size_t packFrom; // pixels
    };
    struct Done {
        Job job;
        std::shared_ptr<Raster> raster;
        std::string error;
    };

    Worker() : thread_([this] { run(); }) {}
    ~Worker() {
        {
            std::lock_guard l(m_);
            stop_ = true;
        }
        work_.notify_all();
        thread_.join();
    }

    void submit(Job j) {
        {
            std::lock_guard l(m_);
            bytes_ += j.bytes;
            queue_.push_back(std::move(j));
        }
        work_.notify_one();
    }
    // Never waits: a frame does not stall on the worker (which, at its
    // priority, may hold the lock a long while when the core is busy).
    void submitFirst(std::vector<Job> jobs) {
        {
            std::lock_guard l(m_);
            for (auto it = jobs.rbegin(); it != jobs.rend(); ++it) {
                if (busy_ && busyKey_ == it->key) continue;
                if (std::any_of(done_.begin(), done_.end(), [&](const Done& d) { return d.job.key == it->key; })) continue;
                auto q = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == it->key; });
                if (q != queue_.end()) {
                    bytes_ -= q->bytes;
                    queue_.erase(q);
                }
                bytes_ += it->bytes;
                queue_.push_front(std::move(*it));
            }
        }
        work_.notify_one();
    }
    std::vector<Done> take() {
        std::unique_lock l(m_, std::try_to_lock);
        if (!l.owns_lock()) return {};
        for (const auto& d : done_) bytes_ -= d.job.bytes;
        return std::exchange(done_, {});
    }
    std::vector<Done> takeAll() {
        std::lock_guard l(m_);
        for (const auto& d : done_) bytes_ -= d.job.bytes;
        return std::exchange(done_, {});
    }
    bool has(const PicKey& k) const {
        std::lock_guard l(m_);
        if (busy_ && busyKey_ == k) return true;
        for (const auto& j : queue_)
            if (j.key == k) return true;
        for (const auto& d : done_)
            if (d.job.key == k) return true;
        return false;
    }
    size_t pending() const {
        std::lock_guard l(m_);
        return queue_.size() + (busy_ ? 1 : 0) + done_.size();
    }
    size_t bytes() const {
        std::lock_guard l(m_);
        return bytes_;
    }
    // The picture if it is done or being drawn (then waited for); a queued
    // one leaves the queue and is the caller's to draw.
    bool claim(const PicKey& k, Done& out) {
        std::unique_lock l(m_);
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (it->key == k) {
                bytes_ -= it->bytes;
                queue_.erase(it);
                return false;
            }
        finished_.wait(l, [&] { return !(busy_ && busyKey_ == k); });
        for (auto it = done_.begin(); it != done_.end(); ++it)
            if (it->job.key == k) {
                bytes_ -= it->job.bytes;
                out = std::move(*it);
                done_.erase(it);
                return true;
            }
        return false;
    }
    // Takes the first queued picture that is drawn within maxUs, for the
    // caller to draw.
    bool takeQueued(double maxUs, Job& out) {
        std::lock_guard l(m_);
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (drawCostUs(*it->def, it->sx, it->sy) <= maxUs) {
                bytes_ -= it->bytes;
                out = std::move(*it);
                queue_.erase(it);
                return true;
            }
        return false;
    }
    void cancel() {
        std::lock_guard l(m_);
        for (const auto& j : queue_) bytes_ -= j.bytes;
        queue_.clear();
    }
    void waitIdle(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock l(m_);
        finished_.wait_until(l, deadline, [&] { return queue_.empty() && !busy_; });
    }
    void waitIdle() {
        std::unique_lock l(m_);
        finished_.wait(l, [&] { return queue_.empty() && !busy_; });
    }

private:
    void run() {
#if defined(__linux__)
        // The lowest share of the core: on one core a frame is hardly slowed
        // by what is drawn ahead, yet a busy system never starves it (which
        // an idle-only policy would, and a frame may wait on it).
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 19);
#endif
        // Parsed sources, kept while there is work (one picture is often
        // asked for at several scales) and let go when the queue runs dry.
        std::unordered_map<const PictureDef*, std::pair<PictureDefPtr, std::shared_ptr<Svg>>> parsed;
        std::unique_lock l(m_);
        for (;;) {
            work_.wait(l, [&] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            Job j = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            busyKey_ = j.key;
            l.unlock();
            Done d{std::move(j), nullptr, {}};
            auto it = parsed.find(d.job.def.get());
            if (it == parsed.end())
                it = parsed.emplace(d.job.def.get(), std::make_pair(d.job.def, openSvg(*d.job.def, d.error))).first;
            if (Svg* svg = it->second.second.get()) {
                std::string error;
                d.raster = rasterizeSvg(svg->handle, *d.job.def, d.job.sx, d.job.sy, error);
                if (d.raster && size_t(d.raster->width()) * size_t(d.raster->height()) >= d.job.packFrom)
                    d.raster->pack();
                if (!error.empty()) d.error = "picture \"" + d.job.def->name + "\": cannot draw its SVG: " + error;
            }
            bool idle;
            {
                std::lock_guard g(m_);
                idle = queue_.empty();
            }
            if (idle) parsed.clear();
            l.lock();
            busy_ = false;
            done_.push_back(std::move(d));
            finished_.notify_all();
        }
    }

    mutable std::mutex m_;
    std::condition_variable work_, finished_;
    std::deque<Job> queue_;
    std::vector<Done> done_;
    bool busy_ = false, stop_ = false;
    PicKey busyKey_{};
    size_t bytes_ = 0; // of everything queued, being drawn or done
    std::thread thread_; // last: it starts once the rest is set up
};

void PictureCache::drawAhead(const PictureDefPtr& def, double sx, double sy, size_t rank) {
    if (!def || def->width <= 0 || def->height <= 0) return;
    if (!worker_) worker_ = std::make_unique<Worker>();
    PicKey key{def.get(), quantizeScale(sx), quantizeScale(sy)};
    worker_->submit({def, sx, sy, rank, wantSet_, key, rasterBytes(*def, sx, sy), packFrom_});
}

void PictureCache::drawSoon(const std::vector<std::pair<PictureDefPtr, std::pair<double, double>>>& pictures) {
    std::vector<Worker::Job> jobs;
    for (const auto& [def, s] : pictures) {
        if (!def || def->width <= 0 || def->height <= 0) continue;
        jobs.push_back({def, s.first, s.second, 0, wantSet_, {def.get(), quantizeScale(s.first), quantizeScale(s.second)},
                        rasterBytes(*def, s.first, s.second), packFrom_});
    }
    if (jobs.empty()) return;
    if (!worker_) worker_ = std::make_unique<Worker>();
    worker_->submitFirst(std::move(jobs));
}

double PictureCache::drawCostUs(const PictureDef& def, double sx, double sy) {
    // Measured on one core of the build machine: about 0.2 ms a picture and
    // 4 ns a pixel (a 1920 x 1080 backdrop about 8 ms).
    return 200 + double(rasterBytes(def, sx, sy)) / 4 * 0.004;
}

bool PictureCache::drawingAhead(const PictureDef& def, double sx, double sy) const {
    return worker_ && worker_->has({&def, quantizeScale(sx), quantizeScale(sy)});
}
size_t PictureCache::aheadPending() const { return worker_ ? worker_->pending() : 0; }
size_t PictureCache::aheadBytes() const { return worker_ ? worker_->bytes() : 0; }

void PictureCache::adopt(const PictureDefPtr& def, const PicKey& key, std::shared_ptr<const Raster> r, size_t rank,
                         uint64_t wantSet, const std::string& error) {
    if (!error.empty()) report(error);
    ++aheadDrawn_;
    if (pics_.count(key)) return; // drawn here meanwhile
    PicEntry e;
    e.def = def;
    e.lastUsed = frame_;
    e.recurring = dropped_.erase(key) > 0;
    e.wantSet = wantSet;
    e.wantRank = rank;
    setRaster(e.raster, std::move(r));
    pics_.emplace(key, std::move(e));
}

void PictureCache::collectAhead() {
    if (!worker_) return;
    for (auto& d : worker_->take()) adopt(d.job.def, d.job.key, std::move(d.raster), d.job.rank, d.job.wantSet, d.error);
}

void PictureCache::helpAhead(std::chrono::steady_clock::time_point deadline) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        collectAhead();
        const auto now = Clock::now();
        if (!worker_ || now >= deadline || worker_->pending() == 0) return;
        Worker::Job j;
        const double left = std::chrono::duration<double, std::micro>(deadline - now).count();
        if (worker_->takeQueued(left, j)) {
            picture(j.def, j.sx, j.sy);
            if (j.wantSet == wantSet_) want(*j.def, j.sx, j.sy, j.rank);
            continue;
        }
        worker_->waitIdle(std::min(deadline, now + std::chrono::milliseconds(2)));
    }
}

void PictureCache::cancelAhead() {
    if (worker_) worker_->cancel();
}

std::shared_ptr<const Raster> PictureCache::fromWorker(const PicKey& key) {
    Worker::Done d;
    if (!worker_ || !worker_->claim(key, d)) return nullptr;
    adopt(d.job.def, key, std::move(d.raster), d.job.rank, d.job.wantSet, d.error);
    auto it = pics_.find(key);
    return it == pics_.end() ? nullptr : it->second.raster;
}

std::shared_ptr<const Raster> PictureCache::picture(const PictureDefPtr& def, double sx, double sy) {
    if (!def || def->width <= 0 || def->height <= 0) return nullptr;
    PicKey key{def.get(), quantizeScale(sx), quantizeScale(sy)};
    auto it = pics_.find(key);
    if (it != pics_.end()) {
        it->second.lastUsed = frame_;
        return it->second.raster;
    }
    if (worker_ && worker_->has(key)) {
        fromWorker(key);
        it = pics_.find(key);
        if (it != pics_.end()) {
            it->second.lastUsed = frame_;
            return it->second.raster;
        }
    }
    PicEntry e;
    e.def = def;
    e.lastUsed = frame_;
    e.recurring = dropped_.erase(key) > 0;
    if (Svg* svg = svgFor(def)) {
        std::string error;
        auto r = rasterizeSvg(svg->handle, *def, sx, sy, error);
        if (r && size_t(r->width()) * size_t(r->height()) >= packFrom_) r->pack();
        ++rasterizations_;
        ++picsMade_;
        if (!error.empty()) report("picture \"" + def->name + "\": cannot draw its SVG: " + error);
        setRaster(e.raster, std::move(r));
    }
    return pics_.emplace(key, std::move(e)).first->second.raster;
}

bool PictureCache::opaqueAt(const PictureDef& def, double lx, double ly, double sx, double sy) {
    if (!Rect{-def.originX, -def.originY, def.width, def.height}.contains(lx, ly)) return false;
    PicKey key{&def, quantizeScale(sx), quantizeScale(sy)};
    std::shared_ptr<const Raster> r;
    auto it = pics_.find(key);
    if (it != pics_.end()) {
        it->second.lastUsed = frame_;
        r = it->second.raster;
    } else {
        // Not shown at this scale yet: drawn for the test and kept aside,
        // out of the cache (which holds only sources it can keep alive).
        auto kept = std::find_if(probed_.begin(), probed_.end(), [&](const auto& e) { return e.first == key; });
        if (kept != probed_.end()) {
            r = kept->second;
        } else {
            auto s = svgs_.find(&def);
            std::shared_ptr<Svg> svg = s != svgs_.end() ? s->second.svg : loadSvg(def);
            if (!svg) return true; // a bad source: its bounds stand in
            std::string error;
            r = rasterizeSvg(svg->handle, def, sx, sy, error);
            ++rasterizations_;
            if (r && r->bytes() <= PROBED_BYTES) {
                size_t total = r->bytes();
                for (const auto& e : probed_) total += e.second->bytes();
                while (!probed_.empty() && (probed_.size() >= PROBED_KEPT || total > PROBED_BYTES)) {
                    total -= probed_.front().second->bytes();
                    probed_.erase(probed_.begin());
                }
                probed_.emplace_back(key, r);
            }
        }
    }
    if (!r) return false;
    int px = int(std::floor(sx * lx)) - r->ox, py = int(std::floor(sy * ly)) - r->oy;
    if (px < 0 || py < 0 || px >= r->width() || py >= r->height()) return false;
    return (r->at(px, py) >> 24) > PROBE_ALPHA;
}

bool PictureCache::opaqueAtShown(const PictureDefPtr& def, double lx, double ly, double sx, double sy) {
    if (!Rect{-def->originX, -def->originY, def->width, def->height}.contains(lx, ly)) return false;
    if (!hasPicture(*def, sx, sy) && !svgFor(def)) return true; // a bad source: its bounds stand in
    auto r = picture(def, sx, sy);
    if (!r) return false;
    int px = int(std::floor(sx * lx)) - r->ox, py = int(std::floor(sy * ly)) - r->oy;
    if (px < 0 || py < 0 || px >= r->width() || py >= r->height()) return false;
    return (r->at(px, py) >> 24) > PROBE_ALPHA;
}

// ---- per-object rasters: text and lines ----

PictureCache::ObjEntry& PictureCache::objEntry(const DisplayObject& o) {
    auto [it, fresh] = objs_.try_emplace(o.serial());
    // The weak reference does not keep the object alive; endFrame() removes the entry once the
    // object is gone.
    if (fresh) it->second.owner = o.weak_from_this();
    it->second.lastUsed = frame_;
    return it->second;
}

std::shared_ptr<const Raster> PictureCache::text(const TextField& t, double sx, double sy) {
    ObjEntry& e = objEntry(t);
    int64_t qx = quantizeScale(sx), qy = quantizeScale(sy);
    // A null raster is not taken as a hit here, unlike in shape().
    if (e.raster && e.version == t.contentVersion() && e.qx == qx && e.qy == qy) return e.raster;
    e.version = t.contentVersion();
    e.qx = qx;
    e.qy = qy;
    const TextDef& f = t.format();
    if (t.text().empty()) {
        setRaster(e.raster, nullptr);
        // With no text there is nothing to lay out, so the layout is released too and is built
        // anew when text returns.
        e.layout.reset();
        return nullptr;
    }
    if (!textContext_) textContext_ = newTextContext();
    auto sameLayout = [](const TextDef& a, const TextDef& b) {
        // Compares only what setUpLayout() uses. Colour and height take effect at drawing time, so
        // a change of those redraws the field but keeps its layout. A new layout setting must be
        // added here as well.
        return a.font == b.font && a.size == b.size && a.align == b.align && a.bold == b.bold && a.width == b.width;
    };
    if (!e.layout || !sameLayout(e.layout->format, f)) {
        auto l = std::make_shared<TextLayout>();
        l->layout = pango_layout_new(textContext_);
        setUpLayout(l->layout, f, t.text());
        l->format = f;
        l->text = t.text();
        e.layout = std::move(l);
    } else if (e.layout->text != t.text()) {
        pango_layout_set_text(e.layout->layout, t.text().c_str(), int(t.text().size()));
        e.layout->text = t.text();
    }
    auto r = makeRaster(pixBox({0, 0, f.width, f.height}, sx, sy, 0));
    if (r) {
        Canvas c(*r, sx, sy);
        // The layout is given a width but no height, so text with too many lines runs past the box
        // and is cut off by this clip.
        cairo_rectangle(c.cr, 0, 0, f.width, f.height);
        cairo_clip(c.cr);
        setColor(c.cr, f.color, 1);
        cairo_move_to(c.cr, GUTTER, GUTTER);
        // The layout stays in stage units (its context has no matrix): with
        // the stage stretched unevenly, glyphs are placed as at 1024 x 768
        // and only their outlines are stretched, at the output resolution.
        pango_cairo_show_layout(c.cr, e.layout->layout);
    }
    if (r) r->seal();
    ++rasterizations_;
    setRaster(e.raster, std::move(r));
    return e.raster;
}

std::shared_ptr<const Raster> PictureCache::shape(const Shape& s, double sx, double sy) {
    ObjEntry& e = objEntry(s);
    int64_t qx = quantizeScale(sx), qy = quantizeScale(sy);
    // A null raster counts as a hit, so a shape without lines is not worked on again until its
    // version or scale changes.
    if (e.version == s.contentVersion() && e.qx == qx && e.qy == qy) return e.raster;
    e.version = s.contentVersion();
    e.qx = qx;
    e.qy = qy;
    std::shared_ptr<Raster> r;
    // The 2 pixels of padding leave room for what is sized in output pixels, such as a hairline,
    // which local bounds cannot account for.
    if (!s.lines().empty()) r = makeRaster(pixBox(s.localBounds(), sx, sy, 2));
    if (r) {
        Canvas c(*r, sx, sy);
        cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
        for (const auto& l : s.lines()) {
            setColor(c.cr, l.color, std::clamp(l.alpha, 0.0, 1.0));
            cairo_move_to(c.cr, l.x1, l.y1);
            cairo_line_to(c.cr, l.x2, l.y2);
            if (l.thickness > 0) {
                cairo_set_line_width(c.cr, l.thickness);
                cairo_stroke(c.cr);
            } else { // a hairline: one output pixel whatever the scale
                cairo_save(c.cr);
                // The path was converted to pixels when it was built, so resetting the matrix
                // changes only the pen width and leaves the line where it is.
                cairo_identity_matrix(c.cr);
                cairo_set_line_width(c.cr, 1);
                cairo_stroke(c.cr);
                cairo_restore(c.cr);
            }
        }
    }
    if (r) r->seal();
    ++rasterizations_;
    setRaster(e.raster, std::move(r));
    return e.raster;
}

std::shared_ptr<const Raster> PictureCache::composite(const DisplayObject& o, uint64_t signature) {
    auto it = comps_.find(o.serial());
    // The signature stands for the content the caller composed, so a different one counts as a
    // miss. The old raster stays until putComposite() replaces it or it is evicted.
    if (it == comps_.end() || it->second.version != signature) return nullptr;
    it->second.lastUsed = frame_;
    return it->second.raster;
}

void PictureCache::putComposite(const DisplayObject& o, uint64_t signature, std::shared_ptr<const Raster> r) {
    auto [it, fresh] = comps_.try_emplace(o.serial());
    if (fresh) it->second.owner = o.weak_from_this();
    it->second.lastUsed = frame_;
    it->second.version = signature;
    setRaster(it->second.raster, std::move(r));
}

// ---- eviction ----

void PictureCache::newWants() {
    std::erase_if(endedSets_, [&](const auto& e) { return e.second + WANTED_GRACE_FRAMES <= frame_; });
    endedSets_.emplace_back(wantSet_, frame_);
    ++wantSet_;
}

bool PictureCache::want(const PictureDef& def, double sx, double sy, size_t rank) {
    auto it = pics_.find({&def, quantizeScale(sx), quantizeScale(sy)});
    if (it == pics_.end()) return false;
    // Within one want set the lowest rank sticks: asking with 5, then 2, then 7 leaves 2. The
    // first request of a new set overwrites the old rank. The last-used stamp is not touched.
    if (it->second.wantSet != wantSet_ || rank < it->second.wantRank) it->second.wantRank = rank;
    it->second.wantSet = wantSet_;
    return true;
}

void PictureCache::wantDrawn(const PictureDefPtr& def, double sx, double sy, size_t rank) {
    // Drawn first, because want() only marks pictures already in the cache.
    picture(def, sx, sy);
    want(*def, sx, sy, rank);
}

size_t PictureCache::rasterBytes(const PictureDef& def, double sx, double sy) {
    // Uses the same box as the drawing code, so the size is known before anything is drawn: 100 by
    // 50 at scale 2 takes 200 * 100 * 4 = 80000 bytes. The pixel limit is not applied.
    PixBox b = pixBox({-def.originX, -def.originY, def.width, def.height}, sx, sy, 0);
    return size_t(b.w) * size_t(b.h) * 4;
}

bool PictureCache::makeRoom(size_t limit, size_t rank) {
    // The last frame's images are kept: the next frame most likely shows them again.
    if (bytes_ > limit) evict(limit, frame_ - 1, false, rank);
    return bytes_ <= limit;
}

void PictureCache::evict(size_t limit, uint64_t keepFrom, bool evenWanted, size_t wantedAfter) {
    struct Victim {
        bool wanted;
        uint64_t order; // first goes first: when last used, or for the wanted the rank, negated
        int kind; // 0 picture, 1 object, 2 composite
        PicKey pk;
        uint64_t ok;
    };
    std::vector<Victim> v;
    // Drawing ahead does not take back what was wanted a moment ago: while
    // a screen is being built what may come next can change for a tick or
    // two, and what was drawn for the screen would be lost to it.
    auto recent = [&](const PicEntry& e) {
        for (const auto& [set, ended] : endedSets_)
            if (set == e.wantSet && ended + WANTED_GRACE_FRAMES > frame_) return true;
        return false;
    };
    for (auto& [k, e] : pics_)
        if (e.lastUsed < keepFrom && (evenWanted || (e.wantSet == wantSet_ ? e.wantRank > wantedAfter : !recent(e))))
            v.push_back({e.wantSet == wantSet_, e.wantSet == wantSet_ ? ~uint64_t(e.wantRank) : e.lastUsed, 0, k, 0});
    for (auto& [k, e] : objs_)
        if (e.lastUsed < keepFrom) v.push_back({false, e.lastUsed, 1, {}, k});
    for (auto& [k, e] : comps_)
        if (e.lastUsed < keepFrom) v.push_back({false, e.lastUsed, 2, {}, k});
    std::sort(v.begin(), v.end(), [](const Victim& a, const Victim& b) {
        return a.wanted != b.wanted ? b.wanted : a.order < b.order;
    });
    for (const auto& x : v) {
        if (bytes_ <= limit) break;
        if (x.kind == 0) {
            auto it = pics_.find(x.pk);
            setRaster(it->second.raster, nullptr);
            pics_.erase(it);
        } else {
            auto& m = x.kind == 1 ? objs_ : comps_;
            auto it = m.find(x.ok);
            setRaster(it->second.raster, nullptr);
            m.erase(it);
        }
    }
}

void PictureCache::endFrame() {
    for (auto* m : {&objs_, &comps_}) {
        for (auto it = m->begin(); it != m->end();) {
            if (it->second.owner.expired()) {
                setRaster(it->second.raster, nullptr);
                it = m->erase(it);
            } else {
                ++it;
            }
        }
    }
    // A picture being zoomed leaves a trail of scales behind: keep the few
    // most recent ones (a zoom going back and forth) and drop the rest.
    if (picsMade_) {
        std::unordered_map<const PictureDef*, std::vector<std::pair<uint64_t, PicKey>>> idle;
        for (auto& [k, e] : pics_)
            if (e.lastUsed < frame_ && e.wantSet != wantSet_) idle[k.def].push_back({e.lastUsed, k});
        // A scale asked for again after it was dropped belongs to a loop (a
        // pulse): those are kept too, so a loop is drawn from its source twice
        // at most, not on every turn.
        if (dropped_.size() > 4096) dropped_.clear();
        for (auto& [def, v] : idle) {
            if (v.size() <= SPARE_SCALES) continue;
            std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            size_t plain = 0, looping = 0;
            for (const auto& [used, key] : v) {
                auto it = pics_.find(key);
                if (it->second.recurring ? looping++ < RECURRING_SCALES : plain++ < SPARE_SCALES) continue;
                setRaster(it->second.raster, nullptr);
                pics_.erase(it);
                dropped_.insert(key);
            }
        }
        picsMade_ = 0;
    }
    if (bytes_ > budget_) evict(budget_, frame_, true);
    // Parsed sources go when no raster of theirs has been wanted for a
    // second or so (swept every 64 frames): drawn ahead, most are not
    // wanted again, and parsed documents weigh on the window's memory.
    constexpr uint64_t SVG_KEEP_FRAMES = 30;
    if (frame_ % 64 == 0) {
        for (auto it = svgs_.begin(); it != svgs_.end();) {
            if (it->second.lastUsed + SVG_KEEP_FRAMES < frame_) it = svgs_.erase(it);
            else ++it;
        }
    }
    ++frame_;
    probed_.clear(); // a frame draws what it shows: those are the cache's
}

void PictureCache::clear() {
    if (worker_) {
        worker_->cancel();
        worker_->waitIdle();
        worker_->takeAll();
    }
    probed_.clear();
    pics_.clear();
    objs_.clear();
    comps_.clear();
    svgs_.clear();
    bytes_ = 0;
}

// ---- fonts ----

std::string textFontFamily(const TextDef& format, const std::string& text) {
    PangoContext* ctx = newTextContext();
    PangoLayout* layout = pango_layout_new(ctx);
    // An empty text has no runs to inspect, so a digit stands in for it.
    setUpLayout(layout, format, text.empty() ? std::string("0") : text);
    std::string family;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        // Pango gives a null run at the end of each line, so the loop has to step over those.
        if (run && run->item && run->item->analysis.font) {
            PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
            if (const char* f = pango_font_description_get_family(d)) family = f;
            pango_font_description_free(d);
            break;
        }
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    g_object_unref(layout);
    g_object_unref(ctx);
    return family;
}

} // namespace rt
