// The aquarium at its fullest, as it runs: ten fish swimming and turning
// (two of them dead on the floor), ten decorations, the boss out and
// hunting, bubbles rising, a coin falling, the panel out, and (window:1) the
// purchase window open over it with its hint playing. One tick and one frame
// drawn, on the real shell with the shipped assets, caches warm; countable
// under callgrind (ShellWorld.hpp says how).
//
// The live aquarium (BM_AquariumLive): the scene a child watches for
// minutes, which stays alive: ten living fish swimming and turning, ten
// decorations, bubbles, the panel out, the boss held off. Hot (frame after
// frame) and paced as the window runs it (a sleep to the next tick before
// each frame, so the caches are as cold as the window finds them).
#include <chrono>
#include <functional>
#include <thread>

#include "ShellWorld.hpp"
#include "app/Screens.hpp"
#include "classes/waterGame/WaterGameMain.hpp"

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

// Every fish alive and no boss on the way.
rt::Json liveRecord() {
    rt::Json r = fullRecord();
    r["getBoss"] = 0;
    r["bossOutTime"] = 0;
    r.erase("bossArr");
    for (auto& f : r["myGround1FishArr"]) f["deadBool"] = false;
    return r;
}

void BM_AquariumLive(benchmark::State& state) {
    bench::DataDir data("aquarium-live");
    {
        auto s = rt::LocalStore::open("test");
        s.set("myObj", liveRecord());
        s.flush();
    }
    bench::ShellWorld w(int(state.range(1)), int(state.range(2)));
    if (!w.play(state, "wait 4000\n")) return;
    // A start sends the boss to a tank with fish; held off, none comes while
    // bossOutTime stays 0.
    w.shell->record()["getBoss"] = 0;
    if (!w.play(state, "tap game_btn\nwait 3000\n")) return;
    auto* game = dynamic_cast<classes::waterGame::WaterGameMain*>(w.shell->driver());
    if (!game) {
        state.SkipWithError("the aquarium is not on show");
        return;
    }
    // As the window draws: zooms resampled, and what the tank may show
    // (each fish facing either way, the other tanks) drawn ahead before
    // the frames measured, as the window's idle time has by then.
    w.renderer.setLiveZoom(true);
    app::DrawAhead ahead(w.renderer, w.rt.library());
    ahead.update(*w.shell);
    w.renderer.prepareUntil(std::chrono::steady_clock::now() + std::chrono::seconds(30));
    const bool paced = state.range(0) == 1;
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    w.measure(state, [&] {
        if (!paced) return;
        next += std::chrono::microseconds(rt::Runtime::tickTime(1));
        std::this_thread::sleep_until(next);
        next = std::max(next, Clock::now() - std::chrono::microseconds(rt::Runtime::tickTime(1)));
    });
    int living = 0;
    for (const auto& f : w.shell->record()["myGround1FishArr"]) living += f.value("deadBool", false) ? 0 : 1;
    state.counters["living_fish"] = living; // still ten at the end, or the scene died down
}
BENCHMARK(BM_AquariumLive)
    ->ArgNames({"paced", "w", "h"})
    ->Args({0, 1024, 768})
    ->Args({0, 1920, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// Ten seconds of frames at the window's pace.
BENCHMARK(BM_AquariumLive)
    ->ArgNames({"paced", "w", "h"})
    ->Args({1, 1024, 768})
    ->Args({1, 1920, 1080})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_AquariumTickAndDraw(benchmark::State& state) {
    bench::DataDir data("aquarium");
    {
        auto s = rt::LocalStore::open("test");
        s.set("myObj", fullRecord());
        s.flush();
    }
    bench::ShellWorld w(int(state.range(1)), int(state.range(2)));
    std::string script = "wait 4000\ntap game_btn\nwait 1000\n";
    if (state.range(0) == 1) script += "tap tool_mc/goods_mc1\nwait 200\n";
    if (!w.play(state, script)) return;
    if (auto* d = dynamic_cast<classes::waterGame::WaterGameMain*>(w.shell->driver())) d->boss.onAddBossGold();
    w.measure(state);
}
BENCHMARK(BM_AquariumTickAndDraw)
    ->ArgNames({"window", "w", "h"})
    ->Args({0, 1024, 768})
    ->Args({0, 1920, 1080})
    ->Args({1, 1024, 768})
    ->Args({1, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);

} // namespace

// One arrow by the remote (REMOTE_EVERYWHERE on) in the fullest tank: the
// shell's dispatch over the aquarium's rows, finding the next item among
// twenty and the boss; Left and Right in turn, so the focus keeps moving.
// No tick runs: this is the key alone, which a held key repeats.
void BM_AquariumArrowInAFullTank(benchmark::State& state) {
    bench::DataDir data("aquarium-keys");
    {
        auto s = rt::LocalStore::open("test");
        s.set("myObj", fullRecord());
        s.flush();
    }
    bench::ShellWorld w(1024, 768);
    w.shell->deploySettings().remoteEverywhere = true;
    // The panel shut, the focus on the first item right of the handle.
    if (!w.play(state, "wait 4000\ntap game_btn\nwait 1000\ntap tool_mc/click_mc\nwait 1200\nkey down\nkey right\n")) return;
    int key = rt::key::RIGHT;
    for (auto _ : state) {
        w.rt.keyDown(key);
        key = key == rt::key::RIGHT ? rt::key::LEFT : rt::key::RIGHT;
        benchmark::DoNotOptimize(w.shell->focus());
    }
}
BENCHMARK(BM_AquariumArrowInAFullTank)->Unit(benchmark::kMicrosecond);

// One owner's tear-down over the fullest aquarium's screen (the driver and
// each room take theirs so as they leave): offAllInTree walks every object
// of the screen and every listener on each. The owner here has nothing
// attached, so each pass costs the same: the walk alone.
void BM_AquariumTearDownWalk(benchmark::State& state) {
    bench::DataDir data("aquarium-teardown");
    {
        auto s = rt::LocalStore::open("test");
        s.set("myObj", fullRecord());
        s.flush();
    }
    bench::ShellWorld w(1024, 768);
    if (!w.play(state, "wait 4000\ntap game_btn\nwait 1000\ntap tool_mc/goods_mc1\nwait 200\n")) return;
    auto screen = w.shell->gameScreen();
    if (!screen) {
        state.SkipWithError("the aquarium is not on show");
        return;
    }
    rt::Owner nobody;
    for (auto _ : state) screen->offAllInTree(&nobody);
    int objects = 0;
    std::function<void(const rt::DisplayObject&)> count = [&](const rt::DisplayObject& o) {
        ++objects;
        if (auto* c = dynamic_cast<const rt::Container*>(&o))
            for (const auto& k : c->children()) count(*k);
    };
    count(*screen);
    state.counters["objects"] = objects;
}
BENCHMARK(BM_AquariumTearDownWalk)->Unit(benchmark::kMicrosecond);
