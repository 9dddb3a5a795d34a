// The whole app as a process, in a real window (Xvfb when there is no
// display, SDL's dummy audio device when there is no sound card):
// start to the first presented logo frame, and the peak memory of two
// minutes of scripted play (bench/scripts/two-minutes.script, real time),
// in a window of the default size and of 1920 x 1080, beside the same
// script run headless.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Display.hpp"

namespace {

namespace fs = std::filesystem;

struct Run {
    int status = -1;
    long maxRssKb = 0;
    double firstLineMs = -1; // from the fork to the first line the app printed
};

Run runApp(const std::vector<std::string>& args) {
    Run r;
    int out[2];
    if (pipe(out) != 0) return r;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        std::string app = NP_APP;
        argv.push_back(app.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stderr)) _exit(126);
        // The defaults, not a family's remembered window (the settings folder stays empty).
        setenv("XDG_CONFIG_HOME", (fs::temp_directory_path() / ("numberpond-bench-config-" + std::to_string(getppid()))).c_str(), 1);
        execv(app.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    char c;
    while (read(out[0], &c, 1) == 1)
        if (c == '\n' && r.firstLineMs < 0)
            r.firstLineMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    close(out[0]);
    rusage ru{};
    wait4(pid, &r.status, 0, &ru);
    r.maxRssKb = ru.ru_maxrss;
    return r;
}

fs::path dataDir() {
    fs::path d = fs::temp_directory_path() / ("numberpond-bench-app-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    if (const std::string& why = bench::Display::ensure(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    fs::path data = dataDir();
    long rss = 0;
    for (auto _ : state) {
        Run r = runApp({"--exit-after-first-frame", "--data-dir", data.string()});
        if (r.status != 0 || r.firstLineMs < 0) {
            state.SkipWithError("the app did not show a first frame");
            break;
        }
        state.SetIterationTime(r.firstLineMs / 1000);
        rss = std::max(rss, r.maxRssKb);
    }
    state.counters["peak_MB"] = double(rss) / 1024;
    fs::remove_all(data);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_TwoMinutesPeakMemory(benchmark::State& state, bool window, const char* size = nullptr) {
    if (const std::string& why = bench::Display::ensure(); window && !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    fs::path data = dataDir();
    std::string script = std::string(NP_BENCH_DIR) + "/scripts/two-minutes.script";
    for (auto _ : state) {
        fs::remove_all(data);
        fs::create_directories(data);
        std::vector<std::string> args = {"--script", script, "--data-dir", data.string(), "--seed", "3"};
        if (!window) args.insert(args.begin(), "--headless");
        if (size) args.insert(args.end(), {"--size", size});
        Run r = runApp(args);
        if (r.status != 0) {
            state.SkipWithError("the script failed");
            break;
        }
        state.counters["peak_MB"] = double(r.maxRssKb) / 1024;
    }
    fs::remove_all(data);
}
BENCHMARK_CAPTURE(BM_TwoMinutesPeakMemory, window, true)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TwoMinutesPeakMemory, window_1920x1080, true, "1920x1080")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TwoMinutesPeakMemory, headless, false)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
