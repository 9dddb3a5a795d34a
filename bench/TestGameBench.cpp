// The test game's screens as they run: one tick and one frame drawn, on
// the real shell with the shipped assets, caches warm. The intro with the
// results panel out (state 0); test 1 with four lines drawn, a card glowing
// and the quiz clock counting (1); test 1's verdict with the next button's
// sparkle playing (2).
#include "ShellWorld.hpp"

namespace {

const char* kIntro = "wait 4000\ntap test_btn\ntap massage_btn1\nwait 1200\n";
const char* kTest1 = "wait 4000\ntap test_btn\ntap start_btn1\nwait 7000\n"
                     "tap queMc/up_mc1\ntap queMc/down_mc1\ntap queMc/up_mc2\ntap queMc/down_mc2\n"
                     "tap queMc/down_mc3\ntap queMc/up_mc3\ntap queMc/up_mc4\ntap queMc/down_mc4\ntap queMc/up_mc5\n";
// The verdict: five marks down, the next button's sparkle playing.
const std::string kVerdict = std::string(kTest1) + "tap queMc/down_mc5\ntap sure_btn\nwait 3000\n";

void BM_TestGameTickAndDraw(benchmark::State& state) {
    bench::DataDir data("testgame");
    bench::ShellWorld w(int(state.range(1)), int(state.range(2)));
    const std::string script = state.range(0) == 0 ? kIntro : state.range(0) == 1 ? kTest1 : kVerdict;
    if (w.play(state, script)) w.measure(state);
}
BENCHMARK(BM_TestGameTickAndDraw)
    ->ArgNames({"state", "w", "h"})
    ->Args({0, 1024, 768})
    ->Args({0, 1920, 1080})
    ->Args({1, 1024, 768})
    ->Args({1, 1920, 1080})
    ->Args({2, 1024, 768})
    ->Args({2, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);

} // namespace
