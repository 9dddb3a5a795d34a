// Tests 2 to 4 as they run: one tick and one frame drawn, on the real shell
// with the shipped assets, caches warm. The seeded whole-run scenario is
// played up to the state measured: test 2 with a card picked and the clock
// counting (0); test 3 with the placement sparkle kept bursting (1); test 4's
// second verdict with the last next button's sparkle playing (2).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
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
    auto data = std::filesystem::temp_directory_path() / ("numberpond-bench-quiz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    rt::LocalStore::setDataDir(data);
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
        rt::ScriptHooks hooks;
        hooks.soundLog = [&audio] { return audio->log(); };
        rt::ScriptRunner sr(rt, hooks, out, err);
        const std::string script =
            state.range(0) == 0   ? upTo("# Test 2, question 1: the largest of 2.", "expect queMc/mc1 filters == glow 0xFF9900 1 8 15 15 1", "")
            : state.range(0) == 1 ? upTo("# Test 3, question 1: both neighbours of the middle number.", "tap queMc/mc1", "")
                                  : upTo("# Test 4, second half: big to small.", "expect next_btn2 visible == true", "");
        if (script.empty() || !sr.runText(script, "bench")) {
            state.SkipWithError(script.empty() ? "the scenario has changed" : err.str().c_str());
            return;
        }
        auto star = state.range(0) == 1 ? std::dynamic_pointer_cast<rt::MovieClip>(sr.find("testGame/star_mc")) : nullptr;
        r.render(rt.stage());
        for (auto _ : state) {
            if (star && star->currentFrame() == 1) star->gotoAndPlay(2);
            rt.runTicks(1);
            r.render(rt.stage());
            benchmark::DoNotOptimize(r.pixel(w / 2, h / 2));
        }
    }
    rt::LocalStore::setDataDir({});
    std::filesystem::remove_all(data);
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
