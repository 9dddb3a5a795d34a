#pragma once
// The real shell on the shipped assets as the whole-screen benchmarks run
// it: a seeded runtime, the games registered, a renderer at the size asked
// whose pictures back hit tests, the app's script hooks, and a timed loop of
// one tick and its frame. Under valgrind --tool=callgrind
// --collect-atstart=no only the measured frames are collected:
// instructions per frame = collected / the "calls" counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "assets/AssetLibrary.hpp"
#include "classes/AppHooks.hpp"
#include "classes/Classes.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/Main.hpp"
#include "runtime/LocalStore.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/headless/HeadlessAudio.hpp"
#include "runtime/headless/ScriptRunner.hpp"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define NP_COLLECT_TOGGLE CALLGRIND_TOGGLE_COLLECT
#define NP_ZERO_STATS CALLGRIND_ZERO_STATS
#define NP_DUMP_STATS(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define NP_COLLECT_TOGGLE
#define NP_ZERO_STATS
#define NP_DUMP_STATS(name)
#endif

namespace bench {

// A scratch data folder, the store's for as long as it lives. Declare it
// before the world so that the world is gone before the folder is.
class DataDir {
public:
    explicit DataDir(const std::string& tag)
        : path_(std::filesystem::temp_directory_path() /
                ("numberpond-bench-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        rt::LocalStore::setDataDir(path_);
    }
    ~DataDir() {
        rt::LocalStore::setDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct ShellWorld {
    rt::Runtime rt;
    std::shared_ptr<rt::HeadlessAudio> audio;
    std::shared_ptr<classes::GameRegistry> games;
    rt::Renderer renderer;
    std::shared_ptr<classes::Main> shell;
    std::ostringstream out, err;
    rt::ScriptRunner sr;

    ShellWorld(int w, int h)
        : audio(prepare(rt)), games(registry(rt)), renderer(w, h),
          shell(std::make_shared<classes::Main>(rt, games, classes::DeploySettings{}, classes::LocalDate{2026, 3, 7})),
          sr(rt, classes::appScriptHooks(shell, rt, renderer), out, err) {
        rt.stage().setPixelProbe(renderer.pixelProbe());
        rt.stage().addChild(shell);
    }

    // Plays the script up to the state measured; false (and the benchmark
    // skipped with the script's message) when it fails.
    bool play(benchmark::State& state, const std::string& script) {
        err.str("");
        if (sr.runText(script, "bench")) return true;
        state.SkipWithError(err.str().c_str());
        return false;
    }

    // One tick and its frame a round, after a first frame that warms the
    // caches; `before` runs ahead of each round (e.g. to keep a burst going,
    // or to sleep to the next tick), outside the round's time (for
    // benchmarks with UseManualTime).
    template <class Before>
    void measure(benchmark::State& state, Before before) {
        const int w = renderer.width(), h = renderer.height();
        renderer.render(rt.stage());
        long long repainted = 0, rasterized = 0;
        for (auto _ : state) {
            before();
            ++framesMeasured; // callgrind collects over the whole process
            const auto t0 = std::chrono::steady_clock::now();
            NP_COLLECT_TOGGLE;
            rt.runTicks(1);
            renderer.render(rt.stage());
            NP_COLLECT_TOGGLE;
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            benchmark::DoNotOptimize(renderer.pixel(w / 2, h / 2));
            repainted += renderer.stats().repainted;
            rasterized += (long long)renderer.stats().rasterized;
        }
        state.counters["calls"] = double(framesMeasured);
        state.counters["repainted_px"] = benchmark::Counter(double(repainted), benchmark::Counter::kAvgIterations);
        state.counters["rasterized"] = benchmark::Counter(double(rasterized), benchmark::Counter::kAvgIterations);
    }
    void measure(benchmark::State& state) {
        measure(state, [] {});
    }

    static inline long long framesMeasured = 0;

private:
    static std::shared_ptr<rt::HeadlessAudio> prepare(rt::Runtime& rt) {
        rt.seed(3);
        auto audio = rt::HeadlessAudio::install(rt);
        assets::loadAssets(NP_ASSET_DIR, rt.library(), audio.get());
        return audio;
    }
    static std::shared_ptr<classes::GameRegistry> registry(rt::Runtime& rt) {
        auto games = std::make_shared<classes::GameRegistry>(rt.library());
        classes::registerClasses(*games);
        return games;
    }
};

} // namespace bench
