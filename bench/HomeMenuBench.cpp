// The home menu's first showing: every picture of the screen rasterized
// from its SVG on the frame that shows it.
#include <benchmark/benchmark.h>

#include "assets/AssetLibrary.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"

namespace {

void BM_HomeMenuFirstShow(benchmark::State& state) {
    rt::Runtime rt;
    assets::loadAssets(NP_ASSET_DIR, rt.library(), nullptr);
    rt.stage().addChild(rt.library().create("classes.LobbyMain"));
    rt.stage().addChild(rt.library().create("score"));
    const int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state) {
        rt::Renderer r(w, h); // empty caches: everything is drawn from its source
        r.render(rt.stage());
        benchmark::DoNotOptimize(r.pixel(w / 2, h / 2));
    }
}
BENCHMARK(BM_HomeMenuFirstShow)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace
