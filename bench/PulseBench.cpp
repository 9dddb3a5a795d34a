// Twelve 150-unit pictures pulsing (their scale changes every tick) over a
// full-stage background: one tick and its frame. Live zoom resamples them
// from their resting rasters, as the window draws; exact draws each from
// its SVG at every new scale, as before.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BusyScene.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"

namespace {

void BM_Pulse(benchmark::State& state, bool live) {
    rt::Runtime rt;
    auto& st = rt.stage();
    st.addChild(std::make_shared<rt::Picture>(bench::svgPicture(
        "bg", 1024, 768,
        "<defs><linearGradient id='g' x2='0' y2='1'><stop offset='0' stop-color='#9fd8f0'/><stop offset='1' "
        "stop-color='#fff1c8'/></linearGradient></defs><rect width='1024' height='768' fill='url(#g)'/>",
        false)));
    std::vector<std::shared_ptr<rt::Picture>> pics;
    for (int i = 0; i < 12; ++i) {
        auto p = std::make_shared<rt::Picture>(bench::design(i % 6, "p" + std::to_string(i), 150, 150, 0xD04020 + 0x101010 * unsigned(i % 4)));
        p->x = 120 + 260 * (i % 4);
        p->y = 150 + 230 * (i / 4);
        st.addChild(p);
        pics.push_back(p);
    }
    rt::Renderer r(int(state.range(0)), int(state.range(1)));
    r.setLiveZoom(live);
    r.render(st);
    int tick = 0;
    size_t drawn = 0;
    for (auto _ : state) {
        ++tick;
        // A pulse of about a second, 1 to 1.2 and back, each picture its own phase.
        for (size_t i = 0; i < pics.size(); ++i)
            pics[i]->scaleX = pics[i]->scaleY = 1.1 + 0.1 * std::sin(0.2 * tick + double(i));
        rt.runTicks(1);
        r.render(st);
        drawn += r.stats().rasterized;
    }
    state.counters["drawn_per_frame"] = double(drawn) / double(std::max(1, tick));
}
BENCHMARK_CAPTURE(BM_Pulse, live, true)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pulse, exact, false)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace
