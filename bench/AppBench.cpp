// The whole app as a process, in a real window (Xvfb when there is no
// display): start to the first presented logo frame, and the peak memory of
// two minutes of scripted play (bench/scripts/two-minutes.script, real
// time), at 1024 x 768 and 1920 x 1080, beside the same script run
// headless. Sound goes to the machine's own device (SDL's choice: with no
// sound card the app finds none and plays silently) or to SDL's dummy one.
//
// NP_BENCH_BASELINE=PATH runs another build's numberpond beside this one,
// turn about, in the same run: its figures are the baseline_ counters.
// Pin the run to one core (taskset -c N): the Xvfb it starts shares it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

enum class Sound { Machine, Dummy, Mute };

Run runApp(const std::string& app, std::vector<std::string> args, Sound sound) {
    Run r;
    int out[2];
    if (pipe(out) != 0) return r;
    if (sound == Sound::Mute) args.push_back("--mute");
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        std::string path = app;
        argv.push_back(path.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stderr)) _exit(126);
        if (sound == Sound::Dummy) setenv("SDL_AUDIODRIVER", "dummy", 1);
        else unsetenv("SDL_AUDIODRIVER");
        // The defaults, not a family's remembered window (the settings folder stays empty).
        setenv("XDG_CONFIG_HOME", (fs::temp_directory_path() / ("numberpond-bench-config-" + std::to_string(getppid()))).c_str(), 1);
        execv(path.c_str(), argv.data());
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

// This build's app, then the baseline's when one is named.
std::vector<std::string> apps() {
    std::vector<std::string> v{NP_APP};
    if (const char* b = std::getenv("NP_BENCH_BASELINE"); b && *b) v.push_back(b);
    return v;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Each iteration starts every app once, in turns that alternate, so a
// change in the machine's load falls on both alike.
void BM_StartToFirstFrame(benchmark::State& state, const char* size, Sound sound) {
    if (const std::string& why = bench::Display::ensure(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    fs::path data = dataDir();
    const std::vector<std::string> run = apps();
    std::vector<std::vector<double>> ms(run.size());
    std::vector<long> rss(run.size(), 0);
    size_t turn = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < run.size(); ++k) {
            size_t i = (k + turn) % run.size();
            Run r = runApp(run[i], {"--exit-after-first-frame", "--size", size, "--data-dir", data.string()}, sound);
            if (r.status != 0 || r.firstLineMs < 0) {
                state.SkipWithError(("the app did not show a first frame: " + run[i]).c_str());
                fs::remove_all(data);
                return;
            }
            ms[i].push_back(r.firstLineMs);
            rss[i] = std::max(rss[i], r.maxRssKb);
            if (i == 0) state.SetIterationTime(r.firstLineMs / 1000);
        }
        ++turn;
    }
    state.counters["median_ms"] = median(ms[0]);
    state.counters["peak_MB"] = double(rss[0]) / 1024;
    if (run.size() > 1) {
        state.counters["baseline_median_ms"] = median(ms[1]);
        state.counters["baseline_peak_MB"] = double(rss[1]) / 1024;
    }
    fs::remove_all(data);
}
BENCHMARK_CAPTURE(BM_StartToFirstFrame, 1024x768, "1024x768", Sound::Machine)
    ->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, 1920x1080, "1920x1080", Sound::Machine)
    ->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, 1024x768_dummy_sound, "1024x768", Sound::Dummy)
    ->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, 1920x1080_dummy_sound, "1920x1080", Sound::Dummy)
    ->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// Peak resident memory of the whole process over the two minutes; the
// muted run opens no sound device and plays nothing, which shows what the
// sounds themselves cost.
void BM_TwoMinutesPeakMemory(benchmark::State& state, bool window, const char* size, Sound sound) {
    if (const std::string& why = bench::Display::ensure(); window && !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    fs::path data = dataDir();
    std::string script = std::string(NP_BENCH_DIR) + "/scripts/two-minutes.script";
    const std::vector<std::string> run = apps();
    std::vector<long> rss(run.size(), 0);
    for (auto _ : state) {
        for (size_t i = 0; i < run.size(); ++i) {
            fs::remove_all(data);
            fs::create_directories(data);
            std::vector<std::string> args = {"--script", script, "--data-dir", data.string(), "--seed", "3", "--size", size};
            if (!window) args.insert(args.begin(), "--headless");
            Run r = runApp(run[i], args, sound);
            if (r.status != 0) {
                state.SkipWithError(("the script failed: " + run[i]).c_str());
                fs::remove_all(data);
                return;
            }
            rss[i] = std::max(rss[i], r.maxRssKb);
        }
    }
    state.counters["peak_MB"] = double(rss[0]) / 1024;
    if (run.size() > 1) state.counters["baseline_peak_MB"] = double(rss[1]) / 1024;
    fs::remove_all(data);
}
BENCHMARK_CAPTURE(BM_TwoMinutesPeakMemory, window_1024x768, true, "1024x768", Sound::Machine)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TwoMinutesPeakMemory, window_1920x1080, true, "1920x1080", Sound::Machine)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TwoMinutesPeakMemory, window_1024x768_muted, true, "1024x768", Sound::Mute)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TwoMinutesPeakMemory, window_1920x1080_muted, true, "1920x1080", Sound::Mute)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TwoMinutesPeakMemory, headless, false, "1024x768", Sound::Machine)
    ->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
