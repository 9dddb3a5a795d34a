// Screen changes on the real shell with the shipped assets: a tour from
// the logo through the home menu, both pickers, the games that exist and
// back, every tick drawn. What is timed is what one frame of the window
// does: the input of that frame (the tap that builds a screen), the tick
// and the composed frame. Reported: the worst frame of each change.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

#include "app/Screens.hpp"
#include "assets/AssetLibrary.hpp"
#include "classes/Classes.hpp"
#include "classes/Main.hpp"
#include "runtime/LocalStore.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/headless/HeadlessAudio.hpp"
#include "runtime/headless/ScriptRunner.hpp"
#include "runtime/sdl/Window.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Step {
    const char* label;
    std::vector<std::string> lines; // run at the start of the step's first frame
    int ticks;
    const char* needs = nullptr; // a registered asset the step needs
};

const std::vector<Step>& tour() {
    static const std::vector<Step> t = {
        {"logo_to_home", {}, 125},
        {"colour_picker", {"tap start_btn3"}, 140},
        {"shape_picker", {"tap colorMc/btn1", "tap colorMc/btn5", "tap colorMc/click_btn"}, 140},
        {"ball_game", {"tap shapeMc/btn2", "tap shapeMc/btn4", "tap shapeMc/click_btn"}, 90, "ballGame"},
        {"ball_to_home", {"back"}, 45, "ballGame"},
        {"test_game", {"tap test_btn"}, 90, "testGame"},
        {"test_to_home", {"back"}, 45, "testGame"},
        {"aquarium", {"tap game_btn"}, 90, "waterGame"},
        {"aquarium_to_home", {"back"}, 45, "waterGame"},
    };
    return t;
}

void BM_ScreenChange(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    fs::path data = fs::temp_directory_path() / ("numberpond-bench-screens-" + std::to_string(getpid()));
    std::map<std::string, double> worst;
    double worstAll = 0, cycleWorst = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        fs::create_directories(data);
        rt::LocalStore::setDataDir(data);
        rt::Runtime rt;
        rt.seed(3);
        auto audio = rt::HeadlessAudio::install(rt);
        assets::loadAssets(NP_ASSET_DIR, rt.library(), audio.get());
        auto games = std::make_shared<classes::GameRegistry>(rt.library());
        classes::registerClasses(*games);
        rt::Renderer r(w, h); // empty caches: every picture is drawn from its source
        auto shell = std::make_shared<classes::Main>(games, classes::LocalDate{2026, 3, 7});
        rt.stage().addChild(shell);
        r.setCacheBudget(app::WINDOW_CACHE_BUDGET);
        app::prepareScreens(r, rt.library());
        r.setLiveZoom(true); // as the window draws
        r.render(rt.stage()); // the first logo frame is start-up, measured elsewhere
        std::ostringstream out, err;
        rt::ScriptRunner sr(rt, {}, out, err);
        double tourWorst = 0;
        for (const Step& s : tour()) {
            if (s.needs && !rt.library().has(s.needs)) continue;
            double stepWorst = 0;
            for (int k = 0; k < s.ticks; ++k) {
                auto t0 = Clock::now();
                if (k == 0)
                    for (const auto& line : s.lines) {
                        if (line == "back") shell->onBackLobby();
                        else if (!sr.runLine(line)) {
                            state.SkipWithError((std::string(s.label) + ": " + line + ": " + sr.lastError()).c_str());
                            return;
                        }
                    }
                rt.runTicks(1);
                r.render(rt.stage());
                auto t1 = Clock::now();
                stepWorst = std::max(stepWorst, std::chrono::duration<double, std::milli>(t1 - t0).count());
                // The window's idle time until the next tick, less its margin.
                if (r.preparing())
                    r.prepareUntil(t0 + std::chrono::microseconds(rt::Runtime::tickTime(1) - rt::sdl::IDLE_WORK_MARGIN));
                cycleWorst = std::max(cycleWorst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            worst[s.label] = std::max(worst[s.label], stepWorst);
            tourWorst = std::max(tourWorst, stepWorst);
        }
        worstAll = std::max(worstAll, tourWorst);
        state.SetIterationTime(tourWorst / 1000);
        rt.stage().removeChildren();
    }
    for (auto& [k, v] : worst) state.counters[k + "_ms"] = v;
    state.counters["with_idle_work_ms"] = cycleWorst; // the frame and the drawing ahead after it
    fs::remove_all(data);
}
BENCHMARK(BM_ScreenChange)->Args({1024, 768})->Args({1920, 1080})->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
