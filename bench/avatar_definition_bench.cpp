// Write and read back of a small definition (target: over 1 million round trips per second).
#include "avatar/definition/AvatarDefinition.h"

#include <benchmark/benchmark.h>

using namespace avatar;

static void BM_CompressedRoundTrip(benchmark::State& state) {
    const AvatarDefinition adf =
        AvatarDefinition::FromCompressedString("AA*|R:HumanFemale|W:ShirtA,TrousersB,|C:Skin,3=0,FFF0C8A0;2,"
                                               "FFFFFFFF,40202020;|D:height=157C;headSize=2328;|",
                                               '|');
    for (auto _ : state) {
        const std::string text = adf.ToCompressedString("|");
        AvatarDefinition back = AvatarDefinition::FromCompressedString(text, '|');
        benchmark::DoNotOptimize(back);
    }
    state.counters["round trips/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompressedRoundTrip);
