// What loading and saving the record costs as it grows: a store of N keys
// (in objects of the largest size accepted), parsed from its text and
// written back; and one object past that size, refused as damage. Each
// should grow linearly with N: 200k keys load well within half a second
// (one object of 100k / 200k / 400k keys once took 6 / 20 / 87 s).
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/LocalStore.hpp"

namespace {

using Json = nlohmann::ordered_json;

// {"myObj": {"goldNum": 100, "o0": {"k0": 0, ...}, "o1": {...}}}, keys spread
// over objects of at most `perObject` keys.
std::string storeOfKeys(std::size_t keys, std::size_t perObject) {
    std::string t = "{\"myObj\": {\"goldNum\": 100";
    for (std::size_t done = 0, o = 0; done < keys; ++o) {
        t += ", \"o" + std::to_string(o) + "\": {";
        for (std::size_t i = 0; i < perObject && done < keys; ++i, ++done)
            t += (i ? ", \"k" : "\"k") + std::to_string(done) + "\": " + std::to_string(done);
        t += "}";
    }
    return t + "}}";
}

void BM_StoreLoad(benchmark::State& state) {
    const std::string text = storeOfKeys(std::size_t(state.range(0)), rt::LocalStore::MAX_KEYS);
    for (auto _ : state) {
        Json slots;
        std::string why;
        if (!rt::LocalStore::parseText(text, slots, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        benchmark::DoNotOptimize(slots);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_StoreLoad)->Arg(50000)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_StoreWrite(benchmark::State& state) {
    Json slots;
    std::string why;
    rt::LocalStore::parseText(storeOfKeys(std::size_t(state.range(0)), rt::LocalStore::MAX_KEYS), slots, why);
    for (auto _ : state) benchmark::DoNotOptimize(rt::LocalStore::writeText(slots));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StoreWrite)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// One object of N keys, past the largest accepted: refused as damage.
void BM_StoreLoadOneHugeObject(benchmark::State& state) {
    const std::string text = storeOfKeys(std::size_t(state.range(0)), std::size_t(state.range(0)));
    for (auto _ : state) {
        Json slots;
        std::string why;
        if (rt::LocalStore::parseText(text, slots, why)) {
            state.SkipWithError("an object past the largest size was accepted");
            break;
        }
        benchmark::DoNotOptimize(why);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StoreLoadOneHugeObject)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

} // namespace
