// What practising what is hard costs per question: a weighted draw of a
// question's numbers from a record whose every number has counts, spacing
// and seven days of tallies (the switch on), against the game's own shuffle
// (the switch off); and one answer counted into that record's practice.
#include <benchmark/benchmark.h>

#include "classes/Main.hpp"
#include "classes/tool/Practice.hpp"
#include "classes/tool/ProgressLog.hpp"
#include "runtime/Runtime.hpp"

namespace {

using classes::tool::Practice;

rt::Json fullRecord(bool on) {
    rt::Json rec = classes::Main::defaultRecord();
    classes::tool::ProgressLog log;
    for (int n = 1; n <= 20; ++n)
        for (int m = 1; m <= 20; ++m) m == n ? log.countRight(n) : log.countWrong(n, m);
    log.write(rec);
    Practice::setOn(rec, true);
    for (int d = 1; d <= 7; ++d) {
        rec["dateArr"].push_back("2026-3-" + std::to_string(d));
        for (int n = 1; n <= 20; ++n) Practice::countInto(rec, n, d % 2 ? n : 1 + n % 20);
    }
    Practice::setOn(rec, on);
    return rec;
}

// range(0): 1 the switch on, 0 off.
void BM_PracticeDraw(benchmark::State& state) {
    rt::Runtime rt;
    rt.seed(1);
    const rt::Json rec = fullRecord(state.range(0) == 1);
    for (auto _ : state) {
        std::vector<int> v{11, 12, 13, 14, 15};
        Practice::shuffle(rec, v, 3, Practice::From::Front);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_PracticeDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PracticeCountAnswer(benchmark::State& state) {
    rt::Json rec = fullRecord(true);
    int i = 0;
    for (auto _ : state) {
        ++i;
        Practice::countInto(rec, 1 + i % 20, 1 + (i * 7) % 20);
        benchmark::DoNotOptimize(rec);
    }
}
BENCHMARK(BM_PracticeCountAnswer)->Unit(benchmark::kMicrosecond);

} // namespace
