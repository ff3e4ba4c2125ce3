#include "tests/avatar/core/AvatarFixture.h"

#include <benchmark/benchmark.h>

using namespace avatar;

namespace {

struct World {
    testing_support::TestEngine eng;
    ZELGeneratorBuiltin* generator;
    World() {
        eng.createObject("ZELContext")->addComponent<ZELGlobalContext>();
        generator = static_cast<ZELGeneratorBuiltin*>(ZELAvatarBase::FindOrMakeGenerator(eng));
        generator->atlasResolution = 512;
        generator->garbageCollectionRate = 1 << 30; // measure the stages, not the pauses
        eng.frames(1);
    }
    DynamicCharacterAvatar* add(const char* race) {
        auto* a = eng.createObject("A")->addComponent<DynamicCharacterAvatar>();
        a->RacePreset(race);
        return a;
    }
    void drain() {
        while (!generator->IsIdle()) generator->Work();
    }
};

// Texture, mesh and shape stages of one avatar with a 512 x 512 atlas.
void BM_FullBuild(benchmark::State& state) {
    World w;
    auto* a = w.add("HumanFemale");
    w.eng.frames(1);
    w.drain();
    for (auto _ : state) {
        a->zelData->Dirty(true, true, true);
        w.drain();
    }
}
BENCHMARK(BM_FullBuild)->Unit(benchmark::kMillisecond);

void BM_DnaOnlyRebuild(benchmark::State& state) {
    World w;
    auto* a = w.add("HumanFemale");
    w.eng.frames(1);
    w.drain();
    auto dna = a->GetDNA();
    float v = 0.4f;
    for (auto _ : state) {
        dna.at("height").Set(v = 1.0f - v);
        a->ForceUpdate(true, false, false);
        w.drain();
    }
}
BENCHMARK(BM_DnaOnlyRebuild)->Unit(benchmark::kMicrosecond);

void BM_FrameWith50Avatars(benchmark::State& state) {
    World w;
    for (int i = 0; i < 50; ++i) w.add(i % 2 ? "HumanMale" : "HumanFemale");
    w.eng.frames(1);
    w.drain();
    for (auto _ : state) w.eng.frames(1);
}
BENCHMARK(BM_FrameWith50Avatars)->Unit(benchmark::kMicrosecond);

} // namespace
