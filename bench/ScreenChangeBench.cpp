// Screen changes on the real shell with the shipped assets, as the window
// runs them: every change a child can make, played by the tours in
// scripts/tour (the ball game's stages to the win screen, the test game's
// quizzes to the results, the aquarium's shop windows, the other tank, a
// full tank), each from the very first frame on a fresh start, every tick
// drawn. What is timed is what one frame of the window does: the input of
// that frame (the tap that builds a screen), the tick and the composed
// frame. The idle time after it, until the next tick, draws ahead as the
// window does. Reported: the worst frame of each step of the tours (the
// median over the iterations), and the very first frame.
//
// Under callgrind (bench/scripts/instructions.sh), NP_TOUR_DUMP=1 collects
// each frame alone and dumps the heavy ones, named by leg, step and frame;
// NP_TOUR_SLOWDOWN=N stretches the idle time N times, as valgrind stretches
// the frames, so that as much is drawn ahead between them.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "ShellWorld.hpp"
#include "app/Screens.hpp"
#include "runtime/sdl/Window.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Leg {
    const char* script; // in scripts/tour
    const char* store;  // the saved record it starts from, or none
    const char* needs;  // the registered game it plays
};

const Leg LEGS[] = {
    {"ball.script", nullptr, "ballGame"},
    {"test.script", nullptr, "testGame"},
    {"aquarium.script", "aquarium.json", "waterGame"},
    {"full-tank.script", "full-tank.json", "waterGame"},
};

std::string tourFile(const std::string& name) { return std::string(NP_BENCH_DIR) + "/scripts/tour/" + name; }

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double slowdown() {
    static const double s = [] {
        const char* v = std::getenv("NP_TOUR_SLOWDOWN");
        return v ? std::max(1.0, std::atof(v)) : 1.0;
    }();
    return s;
}
bool dumping() {
    static const bool d = std::getenv("NP_TOUR_DUMP") != nullptr;
    return d;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The window's idle time after a frame that started at t0: drawing ahead
// until the margin before the next tick, and, where pictures are drawn
// ahead off the main thread, the rest of the time until the tick, which
// that drawing gets while the window sleeps.
template <class R>
void idleTime(R& r, Clock::time_point t0, double& overrun) {
    if (!r.preparing()) return;
    const double k = slowdown();
    const auto margin = t0 + std::chrono::microseconds(rt::Us(double(rt::Runtime::tickTime(1)) * k) -
                                                       rt::Us(double(rt::sdl::IDLE_WORK_MARGIN) * k));
    const auto from = std::max(margin, Clock::now()); // a frame that ran past the margin is not idle work's
    r.prepareUntil(margin);
    overrun = std::max(overrun, ms(Clock::now() - from) / k);
    if constexpr (requires { r.drawingAhead(); }) {
        const auto tick = t0 + std::chrono::microseconds(rt::Us(double(rt::Runtime::tickTime(1)) * k));
        while (r.drawingAhead() && Clock::now() < tick) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// As the window does: a frame whose pictures are not drawn yet may be held
// back (the last one stays on show) while the worker draws them.
template <class R>
void holdLikeTheWindow(R& r) {
    if constexpr (requires { r.setHoldUntilDrawn(true); }) r.setHoldUntilDrawn(true);
}
template <class R>
bool heldBack(const R& r) {
    if constexpr (requires { r.held(); }) return r.held();
    else return false;
}
template <class R>
bool workerBusy(const R& r) {
    if constexpr (requires { r.drawingAhead(); }) return r.drawingAhead();
    else return false;
}

struct Results {
    std::map<std::string, std::vector<double>> worst; // per step, one a tour
    std::map<std::string, std::vector<double>> drawn; // drawn from their sources in that worst frame
    std::map<std::string, std::vector<double>> held;  // the most frames in a row held back
    double cycleWorst = 0, overrun = 0;
    size_t cachePeak = 0;
};

// Plays one leg; false (and the benchmark skipped) when a line fails.
bool playLeg(benchmark::State& state, const Leg& leg, int width, int height, bool fit, Results& res,
             std::map<std::string, double>& worst, std::map<std::string, double>& drawn,
             std::map<std::string, double>& held) {
    bench::DataDir data("screens");
    if (leg.store) std::filesystem::copy_file(tourFile(leg.store), data.path() / "test.json");
    bench::ShellWorld w(width, height);
    rt::Runtime& rt = w.rt;
    rt::Renderer& r = w.renderer; // empty caches: every picture is drawn from its source
    if (!rt.library().has(leg.needs)) return true;
    if (fit) r.setStageScale(rt::StageScale::Fit);
    app::useWindowCacheBudget(r);
    app::DrawAhead ahead(r, rt.library()); // as the window draws ahead
    r.setLiveZoom(true);                   // and zooms
    holdLikeTheWindow(r);
    int heldRun = 0;
    auto note = [&](const std::string& step, double t) {
        if (t > worst[step]) {
            worst[step] = t;
            drawn[step] = double(r.stats().rasterized);
        }
        res.cachePeak = std::max(res.cachePeak, r.stats().cacheBytes);
    };
    {
        // The window's first frame: the logo, before anything is drawn ahead.
        if (dumping()) NP_COLLECT_TOGGLE;
        auto t0 = Clock::now();
        r.render(rt.stage());
        note("first_frame", ms(Clock::now() - t0));
        if (dumping()) {
            NP_COLLECT_TOGGLE;
            const std::string name = std::string(leg.script) + " first_frame"; // alive through the request
            NP_DUMP_STATS(name.c_str());
        }
    }
    std::ifstream in(tourFile(leg.script));
    if (!in) {
        state.SkipWithError(("cannot read " + tourFile(leg.script)).c_str());
        return false;
    }
    std::string step = "start", line;
    double heaviest = 0; // the slowest frame so far, for what is dumped
    int frameNo = 0;
    std::vector<std::string> input; // run at the start of the next frame
    rt::Us pending = -1;            // a wait's rest, short of a tick, run before that input
    int lineNo = 0;
    auto frame = [&]() -> bool {
        ++frameNo;
        if (dumping()) {
            NP_ZERO_STATS;
            NP_COLLECT_TOGGLE;
        }
        auto t0 = Clock::now();
        if (pending >= 0) rt.advanceTo(pending);
        pending = -1;
        for (const auto& l : input)
            if (!w.sr.runLine(l)) {
                state.SkipWithError((std::string(leg.script) + ": " + l + ": " + w.sr.lastError()).c_str());
                return false;
            }
        input.clear();
        ahead.update(*w.shell);
        rt.runTicks(1);
        r.render(rt.stage());
        const double t = ms(Clock::now() - t0);
        if (dumping()) {
            NP_COLLECT_TOGGLE;
            if (t >= heaviest * 0.6) {
                const std::string name = std::string(leg.script) + " " + step + " frame " + std::to_string(frameNo);
                NP_DUMP_STATS(name.c_str());
            }
            heaviest = std::max(heaviest, t);
        }
        note(step, t);
        heldRun = heldBack(r) ? heldRun + 1 : 0;
        held[step] = std::max(held[step], double(heldRun));
        idleTime(r, t0, res.overrun);
        // The window shows a held frame as soon as the worker is done.
        if (heldBack(r) && !workerBusy(r)) {
            auto t1 = Clock::now();
            r.render(rt.stage());
            note(step, ms(Clock::now() - t1));
            heldRun = heldBack(r) ? heldRun + 1 : 0;
            held[step] = std::max(held[step], double(heldRun));
        }
        res.cycleWorst = std::max(res.cycleWorst, ms(Clock::now() - t0));
        return true;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.rfind("#> ", 0) == 0) {
            if (!input.empty() && !frame()) return false;
            step = line.substr(3);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string cmd;
        double n = 0;
        words >> cmd >> n;
        if (cmd == "wait" || cmd == "ticks") {
            // Every tick of the wait is a frame; what is left of it, short of
            // a tick, passes before the next frame's input.
            const rt::Us from = pending >= 0 ? pending : rt.now();
            const rt::Us to = cmd == "wait" ? from + rt::Us(std::llround(n * 1000)) : rt::Runtime::tickTime(rt.ticks() + uint64_t(n));
            while (rt::Runtime::tickTime(rt.ticks() + 1) <= to)
                if (!frame()) return false;
            pending = to;
        } else {
            input.push_back(line);
        }
    }
    if (!input.empty() && !frame()) return false;
    rt.stage().removeChildren();
    return true;
}

void BM_ScreenChange(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    Results res;
    for (auto _ : state) {
        std::map<std::string, double> worst, drawn, held;
        for (const Leg& leg : LEGS)
            if (!playLeg(state, leg, width, height, state.range(2) != 0, res, worst, drawn, held)) return;
        double tourWorst = 0;
        for (auto& [k, v] : worst) {
            res.worst[k].push_back(v);
            res.drawn[k].push_back(drawn[k]);
            res.held[k].push_back(held[k]);
            tourWorst = std::max(tourWorst, v);
        }
        state.SetIterationTime(tourWorst / 1000);
    }
    double all = 0;
    for (auto& [k, v] : res.worst) {
        state.counters[k + "_ms"] = median(v);
        state.counters[k + "_drawn"] = median(res.drawn[k]);
        if (median(res.held[k]) > 0) state.counters[k + "_held"] = median(res.held[k]);
        all = std::max(all, median(v));
    }
    state.counters["worst_ms"] = all;
    state.counters["idle_overrun_ms"] = res.overrun; // drawing ahead past the margin before the next tick
    state.counters["with_idle_work_ms"] = res.cycleWorst; // the frame and the drawing ahead after it
    state.counters["cache_peak_MB"] = double(res.cachePeak) / (1 << 20);
}
// The third argument fits the stage (1) instead of stretching it (0).
BENCHMARK(BM_ScreenChange)->Args({1024, 768, 0})->Args({1920, 1080, 0})->Args({1920, 1080, 1})->Args({2560, 1080, 1})->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// One tour, for callgrind.
BENCHMARK(BM_ScreenChange)->Name("BM_ScreenChangeOnce")->Args({1024, 768, 0})->Args({1920, 1080, 0})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
