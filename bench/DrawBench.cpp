// Drawing: a busy frame (one tick plus its composed frame) and the first
// showing of a screen (every picture rasterized from its SVG).
#include <benchmark/benchmark.h>

#include "BusyScene.hpp"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define NP_COLLECT_TOGGLE CALLGRIND_TOGGLE_COLLECT
#else
#define NP_COLLECT_TOGGLE
#endif

namespace {

// Under valgrind --tool=callgrind --collect-atstart=no only the measured
// frames are counted; the instructions collected divided by the counter
// "calls" (measured frames in the process so far) is the count per frame.
long long g_measuredFrames = 0;
void measuredFrame(bench::BusyScene& s) {
    ++g_measuredFrames;
    NP_COLLECT_TOGGLE;
    s.frame();
    NP_COLLECT_TOGGLE;
}

void BM_BusyFrame(benchmark::State& state, int w, int h, bool fit = false) {
    bench::BusyScene s(w, h, fit);
    for (int i = 0; i < 60; ++i) s.frame(); // every picture cached, glows made
    long long repainted = 0;
    for (auto _ : state) {
        measuredFrame(s);
        repainted += s.renderer.stats().repainted;
    }
    state.counters["repainted_px"] = benchmark::Counter(double(repainted), benchmark::Counter::kAvgIterations);
    state.counters["items"] = double(s.renderer.stats().items);
    state.counters["cache_MB"] = double(s.renderer.stats().cacheBytes) / (1 << 20);
    state.counters["calls"] = double(g_measuredFrames);
}
BENCHMARK_CAPTURE(BM_BusyFrame, 1024x768, 1024, 768)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BusyFrame, 1920x1080, 1920, 1080)->Unit(benchmark::kMillisecond);
// Fitted to wide screens: the bands show the backdrop's scene beside the stage.
BENCHMARK_CAPTURE(BM_BusyFrame, 1920x1080_fit, 1920, 1080, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BusyFrame, 2560x1080_fit, 2560, 1080, true)->Unit(benchmark::kMillisecond);

// A screen shown for the first time: 30 pictures of 100 to 300 units over a
// full-stage background and a few texts, all drawn from their sources.
[[gnu::noinline]] void firstShow(rt::Renderer& r, const rt::Stage& st) {
    r.dropCaches();
    r.render(st);
}

void BM_FirstShow(benchmark::State& state, int w, int h) {
    rt::Runtime rt;
    rt::Renderer r(w, h);
    rt.stage().addChild(std::make_shared<rt::Picture>(bench::background()));
    for (int i = 0; i < 30; ++i) {
        double size = 100 + (i * 37) % 200;
        auto def = bench::design(i % 5, "p" + std::to_string(i), size, size * 0.8, 0x2E86DE + unsigned(i) * 0x050301);
        auto p = std::make_shared<rt::Picture>(def);
        p->x = 80 + (i % 6) * 170;
        p->y = 100 + (i / 6) * 140;
        rt.stage().addChild(p);
    }
    for (int i = 0; i < 6; ++i) {
        rt::TextDef f;
        f.size = 40;
        f.bold = true;
        f.text = std::to_string(i + 11);
        auto t = std::make_shared<rt::TextField>(f);
        t->x = 100 + i * 150;
        t->y = 700;
        rt.stage().addChild(t);
    }
    for (auto _ : state) firstShow(r, rt.stage());
    state.counters["rasterized"] = double(r.stats().rasterized);
}
BENCHMARK_CAPTURE(BM_FirstShow, 1024x768, 1024, 768)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstShow, 1920x1080, 1920, 1080)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The focus marker moving on: the glow taken off one button and put on the
// next (its halo composed afresh), then the frame.
void BM_FocusMove(benchmark::State& state, int w, int h) {
    rt::Runtime rt;
    rt::Renderer r(w, h);
    rt.stage().addChild(std::make_shared<rt::Picture>(bench::background()));
    std::vector<std::shared_ptr<rt::Container>> buttons;
    for (int i = 0; i < 6; ++i) {
        auto b = std::make_shared<rt::Container>();
        b->addChild(std::make_shared<rt::Picture>(bench::design(3, "btn" + std::to_string(i), 200, 110, 0xF5A623)));
        b->x = 160 + (i % 3) * 350;
        b->y = 250 + (i / 3) * 250;
        rt.stage().addChild(b);
        buttons.push_back(b);
    }
    r.render(rt.stage());
    size_t at = 0;
    for (auto _ : state) {
        buttons[at]->setFilters({});
        at = (at + 1) % buttons.size();
        buttons[at]->setFilters({{0x00FF00, 1, 16, 16, 8, 8, false, false}});
        r.render(rt.stage());
    }
    state.counters["composites"] = double(r.stats().composites);
}
BENCHMARK_CAPTURE(BM_FocusMove, 1024x768, 1024, 768)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FocusMove, 1920x1080, 1920, 1080)->Unit(benchmark::kMillisecond);

} // namespace
