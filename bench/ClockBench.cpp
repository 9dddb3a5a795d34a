// How fast the headless clock runs: virtual seconds per real second.
#include <benchmark/benchmark.h>

#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"

namespace {

void BM_HeadlessClock(benchmark::State& state) {
    const int clips = int(state.range(0));
    rt::Runtime rt;
    auto def = std::make_shared<rt::ClipDef>();
    def->name = "spin";
    def->totalFrames = 24;
    def->labels.assign(24, "");
    rt.library().addClip(def);
    for (int i = 0; i < clips; ++i) rt.stage().addChild(rt.library().create("spin"));
    const rt::Us second = 1'000'000;
    for (auto _ : state) rt.advanceBy(second);
    // One iteration is one virtual second.
    state.counters["virtual_s_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessClock)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

