// Stages 2 and 5 of the ball screen at their busiest, with the shipped
// assets: stage 2's four pairs joined by lines with the star bursting, and
// stage 5's two full rows with the star; the children cheer all along. One
// tick and its composed frame.
#include <benchmark/benchmark.h>

#include "assets/AssetLibrary.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Shape.hpp"

namespace {

void BM_BallStageBusy(benchmark::State& state) {
    rt::Runtime rt;
    assets::loadAssets(NP_ASSET_DIR, rt.library(), nullptr);
    auto mc = rt.library().createAs<rt::MovieClip>("ballGame");
    rt.stage().addChild(mc);
    rt.stage().addChild(rt.library().create("score"));
    const int stage = int(state.range(2));
    mc->gotoAndStop(stage);
    auto que = mc->childAs<rt::MovieClip>("queMc");
    std::vector<std::string> items;
    if (stage == 2) {
        que->gotoAndStop(3);
        auto layer = rt.library().createAs<rt::MovieClip>("add_mc");
        mc->addChild(layer);
        for (int i = 1; i <= 4; ++i) {
            auto up = que->childAs<rt::MovieClip>("up_mc" + std::to_string(i));
            auto down = que->childAs<rt::MovieClip>("down_mc" + std::to_string(i));
            up->gotoAndStop(1 + i * 5);
            down->gotoAndStop(2 + i * 7);
            up->childAs<rt::MovieClip>("num_mc")->gotoAndStop(15 + i);
            down->childAs<rt::MovieClip>("num_mc")->gotoAndStop(40 - i);
            auto line = std::make_shared<rt::Shape>();
            line->lineStyle(8, 0xFF7E24);
            line->moveTo(up->x, up->y + 75);
            line->lineTo(down->x, down->y - 85);
            layer->addChild(line);
        }
    } else {
        for (int s = 1; s <= 5; ++s)
            for (const char* row : {"up_mc", "down_mc"}) {
                auto b = que->childAs<rt::MovieClip>(row + std::to_string(s));
                b->gotoAndStop(1 + (s * 7) % 36);
                b->childAs<rt::MovieClip>("num_mc")->gotoAndStop(10 + s);
            }
    }
    auto star = mc->childAs<rt::MovieClip>("star_mc");
    auto kid1 = mc->childAs<rt::MovieClip>("boy_mc1"), kid2 = mc->childAs<rt::MovieClip>("boy_mc2");
    const int w = int(state.range(0)), h = int(state.range(1));
    rt::Renderer r(w, h);
    auto frame = [&] {
        for (auto& k : {kid1, kid2})
            if (k->currentFrame() == 1) k->gotoAndPlay("right");
        if (star->currentFrame() == 1) star->gotoAndPlay(2);
        rt.runTicks(1);
        r.render(rt.stage());
    };
    for (int i = 0; i < 90; ++i) frame(); // every picture of the cheer and the burst cached
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(r.pixel(w / 2, h / 2));
    }
}
BENCHMARK(BM_BallStageBusy)
    ->Args({1024, 768, 2})
    ->Args({1920, 1080, 2})
    ->Args({1024, 768, 5})
    ->Args({1920, 1080, 5})
    ->Unit(benchmark::kMillisecond);

} // namespace
