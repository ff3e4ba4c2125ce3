// The sample avatar (a dressed woman) written as binary glTF, from its built state (counter
// "bytes": the file's size), and built from its definition and written, as `avatar export`
// does. No target: the figures go into the report of the export.
#include "avatar/core/ZELGeneratorBuiltin.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/export/AvatarGlb.h"
#include "avatar/registry/ZELGlobalContext.h"
#include "tests/support/TestEngine.h"

#include <benchmark/benchmark.h>

using namespace avatar;

namespace {

const char* const Sample = "AA*|R:HumanFemale|W:FemaleHairLong,FemaleTshirt1,FemaleJeans1,FemaleShoes1,|";

/// An engine with the context and a generator, and one avatar built from the sample.
struct Built {
    testing_support::TestEngine eng;
    AvatarDefinition adf = AvatarDefinition::FromCompressedString(Sample, '|');
    DynamicCharacterAvatar* avatar = nullptr;

    Built() {
        eng.createObject("ZELContext")->addComponent<ZELGlobalContext>();
        auto* generator = static_cast<ZELGeneratorBuiltin*>(ZELAvatarBase::FindOrMakeGenerator(eng));
        generator->atlasResolution = 1024;
        generator->IterationCount = 256;
        avatar = eng.createObject("Avatar")->addComponent<DynamicCharacterAvatar>();
        avatar->LoadAvatarDefinition(adf, false, true);
        for (int i = 0; i < 100 && !(avatar->zelData && avatar->zelData->hasBeenBuilt()); ++i)
            eng.frames(1);
        if (!avatar->zelData || !avatar->zelData->hasBeenBuilt())
            throw std::runtime_error("the sample was not built");
    }
};

void BM_ExportBuiltSample(benchmark::State& state) {
    Built built;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string glb = AvatarToGlb(*built.avatar->zelData, built.adf);
        bytes = glb.size();
        benchmark::DoNotOptimize(glb.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportBuiltSample)->Unit(benchmark::kMillisecond);

void BM_BuildAndExportSample(benchmark::State& state) {
    for (auto _ : state) {
        Built built;
        benchmark::DoNotOptimize(AvatarToGlb(*built.avatar->zelData, built.adf).size());
    }
}
BENCHMARK(BM_BuildAndExportSample)->Unit(benchmark::kMillisecond);

} // namespace
