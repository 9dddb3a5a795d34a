// The grown-ups' gate and the parents' view on the shipped assets, through
// the real shell: the view built from a busy record with its first frame
// (the moment a parent waits for), the view's steady tick and frame, and a
// remote key inside the gate.
#include <benchmark/benchmark.h>

#include "ShellWorld.hpp"
#include "classes/ParentGateMain.hpp"
#include "classes/tool/ProgressLog.hpp"
#include "runtime/Event.hpp"

namespace {

// Every number asked, a dozen mix-ups, four ranges of quizzes over ten days.
void busyRecord(rt::Json& rec) {
    classes::tool::ProgressLog log;
    for (int n = 1; n <= 20; ++n)
        for (int i = 0; i < n % 7 + 2; ++i) i % 3 ? log.countRight(n) : log.countWrong(n, (n * 7 + i) % 20 + 1);
    log.addSeconds(5025);
    log.write(rec);
    for (int r = 1; r <= 4; ++r) {
        rt::Json list = rt::Json::array();
        for (int d = 1; d <= 12; ++d)
            list.push_back({{"dateNum", "2026-2-" + std::to_string(d + 10)}, {"timeNum", 120}, {"scoreNum", 20 * r + 5 * d}});
        rec["testGame" + std::to_string(r) + "Arr"] = list;
    }
}

void BM_ParentsViewOpen(benchmark::State& state) {
    bench::DataDir data("parents-open");
    bench::ShellWorld w(int(state.range(0)), int(state.range(1)));
    if (!w.play(state, "wait 4000")) return;
    busyRecord(w.shell->record());
    w.renderer.render(w.rt.stage());
    for (auto _ : state) {
        w.shell->onOpenGame("parentsView");
        w.rt.runTicks(1);
        w.renderer.render(w.rt.stage());
        benchmark::DoNotOptimize(w.renderer.pixel(10, 10));
        state.PauseTiming();
        w.shell->onBackLobby();
        w.rt.runTicks(1);
        w.renderer.render(w.rt.stage());
        state.ResumeTiming();
    }
    if (!w.shell->home()) state.SkipWithError("the home menu did not come back");
}
BENCHMARK(BM_ParentsViewOpen)->ArgNames({"w", "h"})->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_ParentsViewTickAndDraw(benchmark::State& state) {
    bench::DataDir data("parents-view");
    bench::ShellWorld w(int(state.range(0)), int(state.range(1)));
    if (!w.play(state, "wait 4000")) return;
    busyRecord(w.shell->record());
    w.shell->onOpenGame("parentsView");
    if (!w.shell->game("parentsView")) return state.SkipWithError("the view did not open");
    w.measure(state);
}
BENCHMARK(BM_ParentsViewTickAndDraw)->ArgNames({"w", "h"})->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// Right and Left in turn between the gate's first two keys, with the tick
// and the frame that show the marker moved.
void BM_GateKeyPress(benchmark::State& state) {
    bench::DataDir data("parents-gate");
    bench::ShellWorld w(int(state.range(0)), int(state.range(1)));
    if (!w.play(state, "wait 4000\ntap about_btn\ntap aboutOus_mc/parents_btn")) return;
    if (!w.shell->gate()) return state.SkipWithError("the gate did not open");
    bool right = true;
    w.measure(state, [&] {
        w.rt.keyDown(right ? rt::key::RIGHT : rt::key::LEFT);
        right = !right;
    });
}
BENCHMARK(BM_GateKeyPress)->ArgNames({"w", "h"})->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

} // namespace
