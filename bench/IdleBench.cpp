// Idle with the pointer resting on a button, as the window runs it: a
// sleep to the next tick, the hand-cursor test, the tick and its frame. One
// case a screen; `core_percent` is the share of one core that this takes at
// the window's 30 frames a second, and `rasterized` what is drawn from a
// source per frame (nothing, once the screen has settled).
#include <chrono>
#include <thread>

#include "ShellWorld.hpp"

namespace {

struct IdleCase {
    const char* name;
    const char* script; // from the start to the screen, settled
    const char* rest;   // the path of what the pointer rests on (as a script names it)
};

const IdleCase CASES[] = {
    {"logo", "wait 1000\n", nullptr}, // the middle of the stage
    {"home", "wait 4000\n", "test_btn"},
    {"colour_picker", "wait 4000\ntap start_btn3\nwait 5000\n", "colorMc/btn1"},
    {"shape_picker", "wait 4000\ntap start_btn3\nwait 5000\ntap colorMc/btn1\ntap colorMc/click_btn\nwait 5000\n",
     "shapeMc/btn1"},
    {"ball_game",
     "wait 4000\ntap start_btn3\nwait 5000\ntap colorMc/btn1\ntap colorMc/click_btn\nwait 5000\ntap shapeMc/btn1\n"
     "tap shapeMc/click_btn\nwait 7000\n",
     "ballGame/btn3"},
    {"test_game", "wait 4000\ntap test_btn\nwait 1200\n", "start_btn1"},
    {"quiz", "wait 4000\ntap test_btn\nwait 300\ntap start_btn2\nwait 7000\n", "queMc/up_mc1"},
    {"aquarium", "wait 4000\ntap game_btn\nwait 3000\n", "tool_mc/goods_mc1"},
};

void BM_IdlePointerResting(benchmark::State& state) {
    const IdleCase& c = CASES[state.range(0)];
    state.SetLabel(c.name);
    bench::DataDir data("idle");
    bench::ShellWorld w(int(state.range(1)), int(state.range(2)));
    w.renderer.setLiveZoom(true); // as the window zooms
    if (!w.play(state, c.script)) return;
    rt::Point at{rt::Stage::WIDTH / 2, rt::Stage::HEIGHT / 2};
    if (c.rest) {
        std::string why;
        auto button = w.sr.find(c.rest);
        if (!button || !w.sr.tapPoint(*button, at, why)) {
            state.SkipWithError((std::string("nothing to rest on at ") + c.rest + ": " + why).c_str());
            return;
        }
    }
    const double px = at.x, py = at.y;
    rt::Stage& st = w.rt.stage();
    st.pointerMove(px, py);
    w.renderer.render(st);
    bool hand = st.handCursorAt(px, py);
    using Clock = std::chrono::steady_clock;
    const auto tick = std::chrono::microseconds(rt::Runtime::tickTime(1));
    auto next = Clock::now();
    const uint64_t before = w.renderer.rasterizations();
    double total = 0;
    for (auto _ : state) {
        next = std::max(next + tick, Clock::now());
        std::this_thread::sleep_until(next);
        const auto t0 = Clock::now();
        hand = st.handCursorAt(px, py);
        w.rt.runTicks(1);
        w.renderer.render(st);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        total += s;
        state.SetIterationTime(s);
        benchmark::DoNotOptimize(hand);
    }
    state.counters["hand"] = hand ? 1 : 0;
    state.counters["core_percent"] = state.iterations() ? total / double(state.iterations()) * rt::Runtime::FPS * 100 : 0;
    state.counters["rasterized"] =
        benchmark::Counter(double(w.renderer.rasterizations() - before), benchmark::Counter::kAvgIterations);
}

void idleCases(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < int(std::size(CASES)); ++i) {
        b->Args({i, 1024, 768});
        b->Args({i, 1920, 1080});
    }
}
// Three seconds at the window's pace, a case.
BENCHMARK(BM_IdlePointerResting)
    ->ArgNames({"screen", "w", "h"})
    ->Apply(idleCases)
    ->Iterations(90)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
