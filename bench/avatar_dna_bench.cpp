// One run of the female converter on the full human rig (target: under 5 microseconds).
#include "avatar/core/ZELData.h"
#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace avatar;

static void BM_FemaleConverterFullRig(benchmark::State& state) {
    // The final 0 tells setenv not to overwrite, so a folder chosen by the caller stays in force.
    if (!std::getenv("SHOWCASE_ASSETS")) setenv("SHOWCASE_ASSETS", SHOWCASE_SOURCE_DIR "/assets", 0);
    RaceDataPtr race = ZELAssetIndexer::Instance().GetAsset<RaceData>("HumanFemale");
    engine::Engine engine;
    ZELData* data = &ZELData::CreateOnRig(engine.scene(), race, *race->TPose);
    // A reference into the recipe, so the two values set below are there when the converter runs.
    auto& dna = data->zelRecipe.EnsureDna<ZELDnaHumanoid>();
    dna.height = 0.7f;
    dna.belly = 0.9f;
    // Fetched once, outside the loop, so that only the call is timed; at() throws if the race has
    // no converter.
    const DNAConvertDelegate& apply = race->dnaConverterList.at(0)->ApplyDnaAction();
    for (auto _ : state) {
        apply(*data, *data->skeleton);
        benchmark::DoNotOptimize(data->characterHeight);
    }
    state.counters["bones"] = data->skeleton->BoneCount();
}
BENCHMARK(BM_FemaleConverterFullRig);
