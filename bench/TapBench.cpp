// What the script's `tap PATH` costs on the real home menu: a button in the
// clear, one half covered by another, and one the grown-ups' gate covers
// whole, which no tap can reach (the failure is the measured result).
#include <benchmark/benchmark.h>

#include "ShellWorld.hpp"
#include "classes/DeploySettings.hpp"

namespace {

void BM_TapPath(benchmark::State& state) {
    bench::DataDir data("tap");
    {
        bench::ShellWorld w(1024, 768);
        w.shell->deploySettings().parentalGate = state.range(0) != 0; // with the gate off the tap opens the link each time
        const bool covered = state.range(0) != 0;
        if (w.play(state, covered ? "wait 4000\ntap moreGame_btn\nexpect gate_mc exists == true\n" : "wait 4000\n")) {
            for (auto _ : state) {
                w.err.str("");
                const bool ok = w.sr.runText("tap moreGame_btn\n", "bench");
                if (ok == covered) {
                    state.SkipWithError(covered ? "the covered button was reached" : w.err.str().c_str());
                    break;
                }
            }
        }
    }
}
// 0: reached at its centre; 1: covered by the gate, refused.
BENCHMARK(BM_TapPath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
