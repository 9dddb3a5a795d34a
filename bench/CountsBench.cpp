// What counting answers and speaking on focus cost: the remote's arrows on
// the real counting stage with SPEAK_ON_FOCUS off and on (each key says the
// numeral landed on and cuts the last one short), one tick and its frame a
// key; and one answer counted into a record whose every number has counts.
#include <benchmark/benchmark.h>

#include "ShellWorld.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/tool/ProgressLog.hpp"

namespace {

// Range 11 to 15 by the remote, to the first question taking input.
const char* kToStage1 = R"(wait 4000
key right
key right
key enter
wait 4500
key enter
key right
key enter
key down
key enter
wait 4500
key enter
key right
key enter
key down
key enter
wait 20000
expect btn1 filters == glow 0x00FF00 1 16 16 8 8
)";

void BM_StageKeySpeak(benchmark::State& state) {
    bench::DataDir data("speak");
    {
        bench::ShellWorld w(int(state.range(0)), int(state.range(1)));
        w.shell->deploySettings().speakOnFocus = state.range(2) != 0;
        if (w.play(state, kToStage1)) {
            bool right = true;
            w.measure(state, [&] {
                w.rt.keyDown(right ? rt::key::RIGHT : rt::key::LEFT);
                right = !right;
            });
        }
    }
}
BENCHMARK(BM_StageKeySpeak)
    ->Args({1024, 768, 0})
    ->Args({1024, 768, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

void BM_CountAnswer(benchmark::State& state) {
    rt::Json rec = classes::Main::defaultRecord();
    classes::tool::ProgressLog log;
    for (int n = 1; n <= 20; ++n)
        for (int m = 1; m <= 20; ++m) m == n ? log.countRight(n) : log.countWrong(n, m);
    log.addSeconds(123456);
    log.write(rec);
    int i = 0;
    for (auto _ : state) {
        ++i;
        classes::tool::ProgressLog::countInto(rec, 1 + i % 20, 1 + (i * 7) % 20);
        benchmark::DoNotOptimize(rec);
    }
}
BENCHMARK(BM_CountAnswer)->Unit(benchmark::kMicrosecond);

} // namespace
