// The home menu's first showing: every picture of the screen rasterized
// from its SVG on the frame that shows it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "assets/AssetLibrary.hpp"
#include "assets/SoundLoader.hpp"
#include "classes/AppHooks.hpp"
#include "classes/Classes.hpp"
#include "classes/Main.hpp"
#include "runtime/LocalStore.hpp"
#include "runtime/headless/HeadlessAudio.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"

namespace {

void BM_HomeMenuFirstShow(benchmark::State& state) {
    rt::Runtime rt;
    assets::loadAssets(NP_ASSET_DIR, rt.library(), nullptr);
    rt.stage().addChild(rt.library().create("classes.LobbyMain"));
    rt.stage().addChild(rt.library().create("score"));
    const int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state) {
        rt::Renderer r(w, h); // empty caches: everything is drawn from its source
        r.render(rt.stage());
        benchmark::DoNotOptimize(r.pixel(w / 2, h / 2));
    }
}
BENCHMARK(BM_HomeMenuFirstShow)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// A remote key on the real home menu through the shell: the dispatch over
// the screen's rows and the quit dialog's, the marker moved, then the tick
// and the frame that shows it. Right and Left in turn between the first two
// range buttons. A third argument of 0 measures the dispatch alone.
void BM_HomeMenuKeyPress(benchmark::State& state) {
    rt::Runtime rt;
    auto audio = rt::HeadlessAudio::install(rt);
    auto dir = std::filesystem::temp_directory_path() / ("numberpond-bench-" + std::to_string(::getpid()));
    rt::LocalStore::setDataDir(dir);
    assets::loadAssets(NP_ASSET_DIR, rt.library(), nullptr);
    assets::loadSounds(*audio, NP_ASSET_DIR);
    auto games = std::make_shared<classes::GameRegistry>(rt.library());
    classes::registerClasses(*games);
    auto renderer = classes::makeAppRenderer(rt, int(state.range(0)), int(state.range(1)), classes::DeploySettings{});
    auto shell = std::make_shared<classes::Main>(rt, games, classes::DeploySettings{}, classes::LocalDate{2026, 3, 7});
    rt.stage().addChild(shell);
    rt.advanceBy(5'000'000); // past the logo
    renderer->render(rt.stage());
    const bool draw = state.range(2) != 0;
    bool right = true;
    for (auto _ : state) {
        rt.keyDown(right ? rt::key::RIGHT : rt::key::LEFT);
        right = !right;
        if (!draw) continue; // the dispatch alone
        rt.runTicks(1);
        renderer->render(rt.stage());
        benchmark::DoNotOptimize(renderer->pixel(10, 10));
    }
    if (!shell->home()) state.SkipWithError("the home menu is not shown");
    shell.reset();
    rt::LocalStore::setDataDir({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HomeMenuKeyPress)->Args({1024, 768, 1})->Args({1920, 1080, 1})->Args({1024, 768, 0})->Unit(benchmark::kMicrosecond);

} // namespace
