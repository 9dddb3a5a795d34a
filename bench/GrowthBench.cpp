// Growth: many fish moving at once over the reef tank, every fish moved
// every frame, so most of the frame changes. The aquarium's own fish
// pictures at their shipped size over its backdrop, drawn through the
// renderer; beside it, in the same iterations, the same list painted whole
// by Cairo (each cached raster painted in order onto a full frame, nothing
// re-drawn from its source), the fair "paint everything" baseline.
// ratio = renderer / Cairo (lower is better).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <ctime>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "assets/AssetLibrary.hpp"
#include "runtime/Picture.hpp"
#include "runtime/PictureCache.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"

namespace {

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Whole output pixels, rounded as the renderer places an image.
int snapPx(double v) { return int(std::floor(v + 0.5)); }

struct Fish {
    std::shared_ptr<rt::Picture> pic;
    double vx, vy;
};

struct Tank {
    rt::Runtime rt;
    rt::Renderer renderer;
    std::shared_ptr<rt::Picture> backdrop;
    std::vector<Fish> fish;
    int w, h;

    Tank(int n, int w_, int h_) : renderer(w_, h_), w(w_), h(h_) {
        assets::loadAssets(NP_ASSET_DIR, rt.library(), nullptr);
        backdrop = std::make_shared<rt::Picture>(rt.library().picture("water.scene1"));
        rt.stage().addChild(backdrop);
        std::mt19937 rng(31);
        std::uniform_real_distribution<double> ux(60, 964), uy(120, 650), speed(0.8, 3.2), drift(-0.6, 0.6);
        for (int i = 0; i < n; ++i) {
            auto p = std::make_shared<rt::Picture>(rt.library().picture("aqua.fish" + std::to_string(i % 13 + 1)));
            p->x = ux(rng);
            p->y = uy(rng);
            const double v = speed(rng);
            Fish f{p, i % 2 ? v : -v, drift(rng)};
            p->scaleX = f.vx < 0 ? 1 : -1; // the pictures face left
            rt.stage().addChild(p);
            fish.push_back(f);
        }
    }

    // Each fish swims on, turning at the tank's sides, bobbing between its top and floor.
    void swim() {
        for (Fish& f : fish) {
            rt::Picture& p = *f.pic;
            p.x += f.vx;
            p.y += f.vy;
            if (p.x < 60 || p.x > 964) {
                f.vx = -f.vx;
                p.scaleX = f.vx < 0 ? 1 : -1;
            }
            if (p.y < 120 || p.y > 650) f.vy = -f.vy;
        }
    }
};

// The same display list as Cairo paints it whole: the backdrop, then every
// fish, each from a cached raster wrapped once as a Cairo surface.
class CairoWhole {
public:
    CairoWhole(int w, int h) : w_(w), h_(h) {
        frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cr_ = cairo_create(frame_);
    }
    ~CairoWhole() {
        for (auto& [r, s] : surfaces_) cairo_surface_destroy(s);
        cairo_destroy(cr_);
        cairo_surface_destroy(frame_);
    }
    CairoWhole(const CairoWhole&) = delete;
    CairoWhole& operator=(const CairoWhole&) = delete;

    void paint(const Tank& t) {
        const double sx = w_ / rt::Stage::WIDTH, sy = h_ / rt::Stage::HEIGHT;
        place(*t.backdrop, sx, sy);
        for (const Fish& f : t.fish) place(*f.pic, sx, sy);
        cairo_surface_flush(frame_);
    }

private:
    void place(const rt::Picture& p, double sx, double sy) {
        auto r = cache_.picture(p.defPtr(), p.scaleX * sx, p.scaleY * sy);
        if (!r || r->blank()) return;
        auto& s = surfaces_[r.get()];
        if (!s) {
            // Cairo paints pixels: a packed raster is laid out again, once.
            keep_.push_back(r);
            const uint32_t* px = r->data();
            if (r->packed()) {
                unpacked_.emplace_back();
                r->unpackInto(unpacked_.back());
                px = unpacked_.back().data();
            }
            s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(px)),
                                                    CAIRO_FORMAT_ARGB32, r->width(), r->height(), r->width() * 4);
        }
        cairo_set_source_surface(cr_, s, snapPx(p.x * sx) + r->ox, snapPx(p.y * sy) + r->oy);
        cairo_paint(cr_);
    }

    int w_, h_;
    cairo_surface_t* frame_;
    cairo_t* cr_;
    rt::PictureCache cache_;
    std::vector<std::shared_ptr<const rt::Raster>> keep_;
    std::list<std::vector<uint32_t>> unpacked_;
    std::map<const rt::Raster*, cairo_surface_t*> surfaces_;
};

// Each iteration: the fish swim, the renderer draws the frame (timed) and
// Cairo paints the same list whole (timed apart, not in the iteration's time).
void BM_MovingFish(benchmark::State& state, int w, int h) {
    Tank t(int(state.range(0)), w, h);
    CairoWhole cairo(w, h);
    // Every fish seen facing both ways, every raster drawn.
    for (int i = 0; i < 400; ++i) {
        t.swim();
        t.renderer.render(t.rt.stage());
        cairo.paint(t);
    }
    double ours = 0, theirs = 0;
    long long repainted = 0;
    for (auto _ : state) {
        t.swim();
        const double a = threadSeconds();
        t.renderer.render(t.rt.stage());
        const double b = threadSeconds();
        cairo.paint(t);
        const double c = threadSeconds();
        state.SetIterationTime(b - a);
        ours += b - a;
        theirs += c - b;
        repainted += t.renderer.stats().repainted;
    }
    const double n = double(state.iterations());
    state.counters["cairo_ms"] = theirs / n * 1e3;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["repainted_share"] = double(repainted) / n / (double(w) * h);
    state.counters["items"] = double(t.renderer.stats().items);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("fish")->Arg(50)->Arg(100)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_MovingFish, 1024x768, 1024, 768)->Apply(sizes);
BENCHMARK_CAPTURE(BM_MovingFish, 1920x1080, 1920, 1080)->Apply(sizes);

} // namespace
