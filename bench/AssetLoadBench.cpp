// Loading the asset library at start-up: the real cooked folder (clips,
// pictures, sounds) and a synthetic library larger than the game's, so the
// figure stays meaningful while the real library is still growing.
// Budget: the whole library in under 300 ms on one core.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "assets/AssetLibrary.hpp"
#include "assets/Cook.hpp"
#include "runtime/Sound.hpp"

namespace fs = std::filesystem;

namespace {

// Holds sounds by name; enough to measure registering them.
struct NamesOnlyAudio : rt::Audio {
    // Keyed by name, so a second sound with the same name replaces the first instead of adding an
    // entry.
    std::map<std::string, rt::SoundDataPtr> sounds;
    // Stays empty for the object's whole life; log() returns a reference, so it needs a vector
    // that outlives the call.
    std::vector<rt::SoundStart> none;
    void addSound(rt::SoundDataPtr s) override { sounds[s->name] = s; }
    rt::SoundDataPtr sound(const std::string& n) const override {
        auto it = sounds.find(n);
        return it == sounds.end() ? nullptr : it->second;
    }
    // Playing throws, with the sound's name as the message: this audio can only store sounds and
    // look them up.
    rt::ChannelPtr play(const std::string& n, double, double) override { throw std::runtime_error(n); }
    const std::vector<rt::SoundStart>& log() const override { return none; }
    size_t playingCount() const override { return 0; }
    std::optional<rt::Us> nextDue() const override { return std::nullopt; }
    void runDue(rt::Us) override {}
};

void BM_LoadCookedLibrary(benchmark::State& state) {
    fs::path dir = NP_ASSET_DIR;
    // The index file stands for a finished cook. Without it the benchmark is marked as failed and
    // returns before the timed loop, so no figure for an empty folder is reported.
    if (!fs::exists(dir / assets::kIndexFile)) {
        state.SkipWithError("no cooked library: build np_assets_cooked first");
        return;
    }
    size_t clips = 0, pictures = 0, sounds = 0;
    for (auto _ : state) {
        // Library and audio are made inside the loop so each pass fills empty ones; building and
        // freeing them is therefore part of the measured time.
        rt::Library lib;
        NamesOnlyAudio audio;
        auto r = assets::loadAssets(dir, lib, &audio);
        // Assigned, not summed: the counters below show the size of one load, however many passes
        // were run.
        clips = r.clips, pictures = r.pictures, sounds = r.sounds;
        benchmark::DoNotOptimize(lib);
    }
    state.counters["clips"] = double(clips);
    state.counters["pictures"] = double(pictures);
    state.counters["sounds"] = double(sounds);
}
BENCHMARK(BM_LoadCookedLibrary)->Unit(benchmark::kMillisecond);

// About twice the game's count: screens with a dozen named children each,
// flip-books of 72 looks, and pictures with real gradients and outlines.
struct Synthetic {
    // Both folders share one parent named after the process id, so two runs side by side don't
    // overwrite each other, and the destructor clears both by removing that parent.
    fs::path src, out;
    Synthetic() {
        fs::path base = fs::temp_directory_path() / ("np-asset-bench-" + std::to_string(::getpid()));
        src = base / "src";
        out = base / "out";
        fs::remove_all(base);
        const int kPictures = 1200, kScreens = 240, kFlipBooks = 12;
        // Writes p0 to p1199, the same drawing under 1200 names. Each temporary stream closes at
        // the end of its statement, so the files are complete before the cook reads them.
        for (int i = 0; i < kPictures; ++i) {
            fs::create_directories(src / "pictures" / "fam");
            std::ofstream(src / "pictures" / "fam" / ("p" + std::to_string(i) + ".svg"))
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-60 -60 120 120\">\n"
                   "  <defs><radialGradient id=\"g\"><stop offset=\"0\" stop-color=\"#FFE08A\"/>"
                   "<stop offset=\"1\" stop-color=\"#F2A03D\"/></radialGradient></defs>\n"
                   "  <path d=\"M0 -54 C30 -54 54 -30 54 0 C54 30 30 54 0 54 C-30 54 -54 30 -54 0 C-54 -30 -30 -54 0 -54 Z\"\n"
                   "        fill=\"url(#g)\" stroke=\"#B86E1C\" stroke-width=\"6\"/>\n"
                   "</svg>\n";
        }
        fs::create_directories(src / "clips");
        std::ofstream c(src / "clips" / "bench.clip");
        for (int s = 0; s < kScreens; ++s) {
            c << "clip screen" << s << "\n    frames 20\n    label 1 start\n    label 10 getBtn\n    at 1 stop\n    at 20 stop\n";
            // The remainder keeps references inside the written pictures: screen 171 uses p1197
            // and screen 172 wraps round to p4.
            c << "    place all - fam.p" << (s * 7) % kPictures << "\n";
            // Odd buttons are placed on all frames and show frame 2, even ones come in at frame 10
            // and show frame 1, so the screens mix both spans and both looks.
            for (int k = 0; k < 12; ++k)
                c << "    place " << (k % 2 ? "all" : "10-last") << " btn" << k << " button x=" << 40 + k * 70 << " y=" << 300 + k
                  << " frame=" << 1 + k % 2 << "\n";
            c << "    text all title_txt x=312 y=40 w=400 h=60 size=40 color=#2A4A8A align=center bold \"Screen " << s << "\"\n";
            c << "    place all logo fam.p" << (s * 13) % kPictures << " x=512 y=330\n        key 1 scale=0.2 alpha=0\n        key 14 scale=1.1 alpha=1\n        key 20 scale=1\n";
        }
        c << "clip button\n    frames 2\n    autoplay no\n    place all - fam.p1\n    place 2 - fam.p2 scale=0.9\n";
        // Each book takes its own 72 pictures: book 0 has p0 to p71 and book 11 has p792 to p863.
        // Raising kFlipBooks above 16 would run past the 1200 pictures.
        for (int f = 0; f < kFlipBooks; ++f) c << "clip looks" << f << "\n    flipbook fam.p{" << f * 72 << ".." << f * 72 + 71 << "}\n    at 1 stop\n";
        // Closing flushes the clip text to disk; it must come before the cook, which reads the
        // file back.
        c.close();
        assets::Problems pr;
        if (!assets::cookAssets({{src, ""}}, out, pr)) throw std::runtime_error(pr.text());
    }
    ~Synthetic() {
        // With the error code, a failed removal is ignored and doesn't throw out of a destructor.
        std::error_code ec;
        fs::remove_all(src.parent_path(), ec);
    }
};

Synthetic& synthetic() {
    // Built on the first call and shared by both synthetic benchmarks, so a run filtered to the
    // real library skips the cost. The folders go when the program exits.
    static Synthetic s;
    return s;
}

void BM_LoadSyntheticLibrary(benchmark::State& state) {
    // Fetched before the loop, which keeps writing and cooking the sources out of the timing.
    Synthetic& syn = synthetic();
    size_t clips = 0, pictures = 0;
    for (auto _ : state) {
        rt::Library lib;
        auto r = assets::loadAssets(syn.out, lib);
        clips = r.clips, pictures = r.pictures;
        benchmark::DoNotOptimize(lib);
    }
    state.counters["clips"] = double(clips);
    state.counters["pictures"] = double(pictures);
}
BENCHMARK(BM_LoadSyntheticLibrary)->Unit(benchmark::kMillisecond);

// Reading straight from sources (every picture parsed and checked), as
// `--assets assets` does without a cook step.
void BM_LoadSyntheticSources(benchmark::State& state) {
    // The first call also cooks, although only the source folder is read here; that work stays
    // outside the loop.
    Synthetic& syn = synthetic();
    for (auto _ : state) {
        rt::Library lib;
        assets::loadAssets(syn.src, lib);
        benchmark::DoNotOptimize(lib);
    }
}
BENCHMARK(BM_LoadSyntheticSources)->Unit(benchmark::kMillisecond);

} // namespace
