// The ball screen with the shipped assets: a busy stage-1 frame (both
// children cheering, the next button's sparkle, ten balls; one tick and its
// composed frame) and the first showing of stage 1 and of the win screen.
#include <benchmark/benchmark.h>

#include "assets/AssetLibrary.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"

namespace {

std::shared_ptr<rt::MovieClip> ballScreen(rt::Runtime& rt, int frame) {
    assets::loadAssets(NP_ASSET_DIR, rt.library(), nullptr);
    auto mc = rt.library().createAs<rt::MovieClip>("ballGame");
    rt.stage().addChild(mc);
    rt.stage().addChild(rt.library().create("score"));
    mc->gotoAndStop(frame);
    return mc;
}

void BM_BallStage1Busy(benchmark::State& state) {
    rt::Runtime rt;
    auto mc = ballScreen(rt, 1);
    auto que = mc->childAs<rt::MovieClip>("queMc");
    for (int i = 1; i <= 10; ++i) {
        auto b = que->childAs<rt::MovieClip>("mc" + std::to_string(i));
        b->gotoAndStop(1 + (i * 7) % 36);
        b->childByName("num_mc")->visible = false;
    }
    auto next = mc->childAs<rt::MovieClip>("next_btn");
    next->visible = true;
    next->childAs<rt::MovieClip>("star_mc")->play();
    auto kid1 = mc->childAs<rt::MovieClip>("boy_mc1"), kid2 = mc->childAs<rt::MovieClip>("boy_mc2");
    const int w = int(state.range(0)), h = int(state.range(1));
    rt::Renderer r(w, h);
    auto frame = [&] {
        for (auto& k : {kid1, kid2})
            if (k->currentFrame() == 1) k->gotoAndPlay("right");
        rt.runTicks(1);
        r.render(rt.stage());
    };
    for (int i = 0; i < 90; ++i) frame(); // every picture of the cheer cached
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(r.pixel(w / 2, h / 2));
    }
}
BENCHMARK(BM_BallStage1Busy)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_BallFirstShow(benchmark::State& state) {
    rt::Runtime rt;
    ballScreen(rt, int(state.range(2)));
    const int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state) {
        rt::Renderer r(w, h); // empty caches: everything drawn from its source
        r.render(rt.stage());
        benchmark::DoNotOptimize(r.pixel(w / 2, h / 2));
    }
}
// Frame 1 is stage 1, frame 6 the win screen.
BENCHMARK(BM_BallFirstShow)->Args({1024, 768, 1})->Args({1920, 1080, 1})->Args({1024, 768, 6})->Args({1920, 1080, 6})->Unit(benchmark::kMillisecond);

} // namespace
