// Tests 2 to 4 as they run: one tick and one frame drawn, on the real shell
// with the shipped assets, caches warm. The seeded whole-run scenario is
// played up to the state measured: test 2 with a card picked and the clock
// counting (0); test 3 with the placement sparkle kept bursting (1); test 4's
// second verdict with the last next button's sparkle playing (2).
#include <filesystem>
#include <fstream>

#include "ShellWorld.hpp"
#include "runtime/MovieClip.hpp"

namespace {

const std::filesystem::path kRun =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/scenario/scripts/test-run-whole/1.script";

// The scenario's lines up to and including the first one equal to `last`
// after the first one equal to `after`, then `more`.
std::string upTo(const std::string& after, const std::string& last, const std::string& more) {
    std::ifstream in(kRun);
    std::string line, out;
    bool seen = false;
    while (std::getline(in, line)) {
        if (line.rfind("screenshot", 0) == 0) continue;
        out += line + "\n";
        if (line == after) seen = true;
        if (seen && line == last) return out + more;
    }
    return "";
}

void BM_TestQuizTickAndDraw(benchmark::State& state) {
    bench::DataDir data("quiz");
    bench::ShellWorld w(int(state.range(1)), int(state.range(2)));
    const std::string script =
        state.range(0) == 0   ? upTo("# Test 2, question 1: the largest of 2.", "expect queMc/mc1 filters == glow 0xFF9900 1 8 15 15 1", "")
        : state.range(0) == 1 ? upTo("# Test 3, question 1: both neighbours of the middle number.", "tap queMc/mc1", "")
                              : upTo("# Test 4, second half: big to small.", "expect next_btn2 visible == true", "");
    if (script.empty()) {
        state.SkipWithError("the scenario has changed");
        return;
    }
    if (!w.play(state, script)) return;
    auto star = state.range(0) == 1 ? std::dynamic_pointer_cast<rt::MovieClip>(w.sr.find("testGame/star_mc")) : nullptr;
    w.measure(state, [&] {
        if (star && star->currentFrame() == 1) star->gotoAndPlay(2);
    });
}
BENCHMARK(BM_TestQuizTickAndDraw)
    ->ArgNames({"state", "w", "h"})
    ->Args({0, 1024, 768})
    ->Args({0, 1920, 1080})
    ->Args({1, 1024, 768})
    ->Args({1, 1920, 1080})
    ->Args({2, 1024, 768})
    ->Args({2, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

const std::filesystem::path kByKeys =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/scenario/scripts/test-run-by-keys/1.script";

// One arrow by the remote (REMOTE_EVERYWHERE on) in test 4, whose rows come
// last of the test game's: the shell's dispatch over every row of the
// screen. The seeded run by keys is played to test 4 listening; Right and
// Left in turn, so the focus keeps moving. No tick runs: the key alone.
void BM_TestQuizArrowByTheRemote(benchmark::State& state) {
    bench::DataDir data("quiz-keys");
    bench::ShellWorld w(1024, 768);
    w.shell->deploySettings().remoteEverywhere = true;
    std::ifstream in(kByKeys);
    std::string line, script;
    while (std::getline(in, line) && line.rfind("# Test 4", 0) != 0)
        if (line.rfind("screenshot", 0) != 0) script += line + "\n";
    if (!in) {
        state.SkipWithError("the scenario has changed");
        return;
    }
    if (!w.play(state, script + "expect btn1 filters == glow 0x00FF00 1 16 16 8 8\n")) return;
    int key = rt::key::RIGHT;
    for (auto _ : state) {
        w.rt.keyDown(key);
        key = key == rt::key::RIGHT ? rt::key::LEFT : rt::key::RIGHT;
        benchmark::DoNotOptimize(w.shell->focus());
    }
}
BENCHMARK(BM_TestQuizArrowByTheRemote)->Unit(benchmark::kMicrosecond);

} // namespace
