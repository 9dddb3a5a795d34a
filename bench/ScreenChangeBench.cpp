// Screen changes on the real shell with the shipped assets: a tour from
// the logo through the home menu, both pickers, the games that exist and
// back, every tick drawn. What is timed is what one frame of the window
// does: the input of that frame (the tap that builds a screen), the tick
// and the composed frame. Reported: the worst frame of each change.
#include <chrono>
#include <map>

#include "ShellWorld.hpp"
#include "app/Screens.hpp"
#include "runtime/sdl/Window.hpp"

namespace {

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
        {"tank_switch", {"tap tool_mc/background_mc2"}, 45, "waterGame"},
        {"aquarium_to_home", {"back"}, 45, "waterGame"},
    };
    return t;
}

void BM_ScreenChange(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    std::map<std::string, double> worst;
    std::map<std::string, size_t> drawn;
    double worstAll = 0, cycleWorst = 0;
    size_t cachePeak = 0;
    for (auto _ : state) {
        bench::DataDir data("screens");
        bench::ShellWorld w(width, height);
        rt::Runtime& rt = w.rt;
        rt::Renderer& r = w.renderer; // empty caches: every picture is drawn from its source
        auto& shell = w.shell;
        if (state.range(2)) r.setStageScale(rt::StageScale::Fit);
        r.setCacheBudget(app::WINDOW_CACHE_BUDGET, true);
        app::DrawAhead ahead(r, rt.library()); // as the window draws ahead
        r.setLiveZoom(true);                   // and zooms
        r.render(rt.stage()); // the first logo frame is start-up, measured elsewhere
        rt::ScriptRunner& sr = w.sr;
        double tourWorst = 0;
        for (const Step& s : tour()) {
            if (s.needs && !rt.library().has(s.needs)) continue;
            double stepWorst = 0;
            size_t stepDrawn = 0; // drawn from their sources in the worst frame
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
                ahead.update(*shell);
                rt.runTicks(1);
                r.render(rt.stage());
                auto t1 = Clock::now();
                const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
                if (ms > stepWorst) {
                    stepWorst = ms;
                    stepDrawn = r.stats().rasterized;
                }
                cachePeak = std::max(cachePeak, r.stats().cacheBytes);
                // The window's idle time until the next tick, less its margin.
                if (r.preparing())
                    r.prepareUntil(t0 + std::chrono::microseconds(rt::Runtime::tickTime(1) - rt::sdl::IDLE_WORK_MARGIN));
                cycleWorst = std::max(cycleWorst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            if (stepWorst > worst[s.label]) {
                worst[s.label] = stepWorst;
                drawn[s.label] = stepDrawn;
            }
            tourWorst = std::max(tourWorst, stepWorst);
        }
        worstAll = std::max(worstAll, tourWorst);
        state.SetIterationTime(tourWorst / 1000);
        rt.stage().removeChildren();
    }
    for (auto& [k, v] : worst) state.counters[k + "_ms"] = v;
    for (auto& [k, v] : drawn) state.counters[k + "_drawn"] = double(v);
    state.counters["with_idle_work_ms"] = cycleWorst; // the frame and the drawing ahead after it
    state.counters["cache_peak_MB"] = double(cachePeak) / (1 << 20);
}
// The third argument fits the stage (1) instead of stretching it (0).
BENCHMARK(BM_ScreenChange)->Args({1024, 768, 0})->Args({1920, 1080, 0})->Args({1920, 1080, 1})->Args({2560, 1080, 1})->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
