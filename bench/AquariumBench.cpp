// The aquarium at its fullest, as it runs: ten fish swimming and turning
// (two of them dead on the floor), ten decorations, the boss out and
// hunting, bubbles rising, a coin falling, the panel out, and (window:1) the
// purchase window open over it with its hint playing. One tick and one frame
// drawn, on the real shell with the shipped assets, caches warm. Under
// valgrind --tool=callgrind --collect-atstart=no only the measured frames
// are collected: instructions per frame = collected / the "calls" counter.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "assets/AssetLibrary.hpp"
#include "classes/Classes.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/Main.hpp"
#include "runtime/LocalStore.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/headless/HeadlessAudio.hpp"
#include "runtime/headless/ScriptRunner.hpp"
#include "classes/waterGame/WaterGameMain.hpp"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define NP_COLLECT_TOGGLE CALLGRIND_TOGGLE_COLLECT
#else
#define NP_COLLECT_TOGGLE
#endif

namespace {

rt::Json fullRecord() {
    rt::Json r = classes::Main::defaultRecord();
    r["dateArr"] = {"2026-3-6"};
    r["goldNum"] = 500;
    r["getBoss"] = 1;
    r["bossArr"] = {{{"jumpNum", 2}, {"inGroundNum", 1}}}; // out at once
    const int species[10] = {1, 2, 4, 5, 6, 7, 8, 9, 12, 13};
    for (int i = 0; i < 10; ++i) {
        r["myGround1FishArr"].push_back({{"jumpNum", species[i]}, {"fishMcArrSet", i}, {"kindsNum", 1},
                                         {"goodsArrSet", species[i] - 1}, {"deadX", 500 + 40 * i},
                                         {"deadBool", i == 3 || i == 7}});
        r["myGround1GoodsArr"].push_back({{"jumpNum", 15 + i % 9}, {"goodsMcArrSet", i}, {"kindsNum", 3},
                                          {"goodsArrSet", i % 9}, {"thisX", 500 + 50 * i}, {"thisY", 690 + (i * 7) % 50}});
    }
    return r;
}

void BM_AquariumTickAndDraw(benchmark::State& state) {
    auto data = std::filesystem::temp_directory_path() / ("numberpond-bench-aquarium-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    rt::LocalStore::setDataDir(data);
    {
        auto s = rt::LocalStore::open("test");
        s.set("myObj", fullRecord());
        s.flush();
    }
    {
        rt::Runtime rt;
        rt.seed(3);
        auto audio = rt::HeadlessAudio::install(rt);
        assets::loadAssets(NP_ASSET_DIR, rt.library(), audio.get());
        auto games = std::make_shared<classes::GameRegistry>(rt.library());
        classes::registerClasses(*games);
        const int w = int(state.range(1)), h = int(state.range(2));
        rt::Renderer r(w, h);
        rt.stage().setPixelProbe(r.pixelProbe());
        auto shell = std::make_shared<classes::Main>(games, classes::LocalDate{2026, 3, 7});
        rt.stage().addChild(shell);
        std::ostringstream out, err;
        rt::ScriptRunner sr(rt, {}, out, err);
        std::string script = "wait 4000\ntap game_btn\nwait 1000\n";
        if (state.range(0) == 1) script += "tap tool_mc/goods_mc1\nwait 200\n";
        if (!sr.runText(script, "bench")) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        if (auto* d = dynamic_cast<classes::waterGame::WaterGameMain*>(shell->toGame.get())) d->onAddBossGold();
        r.render(rt.stage());
        static long long frames = 0;
        for (auto _ : state) {
            ++frames;
            NP_COLLECT_TOGGLE;
            rt.runTicks(1);
            r.render(rt.stage());
            NP_COLLECT_TOGGLE;
            benchmark::DoNotOptimize(r.pixel(w / 2, h / 2));
        }
        state.counters["calls"] = double(frames);
    }
    rt::LocalStore::setDataDir({});
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_AquariumTickAndDraw)
    ->ArgNames({"window", "w", "h"})
    ->Args({0, 1024, 768})
    ->Args({0, 1920, 1080})
    ->Args({1, 1024, 768})
    ->Args({1, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);

} // namespace
