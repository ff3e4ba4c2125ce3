#include "avatar/registry/ZELAssetIndexer.h"
#include "bench/HeadlessGl.h"
#include "engine/core/Folders.h"
#include "tests/avatar/core/AvatarFixture.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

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
        while (!generator->IsIdle())
            generator->Work();
    }
};

/// Gives every overlay of the avatar a new albedo tint (its colours only, as a colour picker
/// does).
void retint(DynamicCharacterAvatar& a, float red) {
    for (const auto& slot : a.zelData->zelRecipe.slotDataList)
        if (slot)
            for (const auto& o : *slot->overlayList) {
                if (!o->colorData) o->colorData = std::make_shared<OverlayColorData>(o->asset->colorData);
                if (o->colorData->channelCount() == 0) o->colorData = std::make_shared<OverlayColorData>(1);
                o->colorData->channelMask[0].r = red;
            }
}

// Texture, mesh and shape stages of one avatar whose colours changed. Arguments: the atlas
// size (512 or 1024 texels); whether the normal atlases are made again too (1, as at an
// avatar's first build or after a change of overlays) or kept (0: colours never tint them).
void BM_FullBuild(benchmark::State& state) {
    World w;
    w.generator->atlasResolution = static_cast<int>(state.range(0));
    const bool remakeNormals = state.range(1) != 0;
    auto* a = w.add("HumanFemale");
    w.eng.frames(1);
    w.drain();
    float red = 1.0f;
    for (auto _ : state) {
        retint(*a, red = 1.5f - red);
        if (remakeNormals)
            for (auto& m : a->zelData->generatedMaterials)
                m.normalLayers.reset();
        a->zelData->Dirty(true, true, true);
        w.drain();
    }
    size_t triangles = 0, overlays = 0;
    for (const auto& slot : a->zelData->zelRecipe.slotDataList)
        if (slot) overlays += slot->overlayList->size();
    for (const auto& m : a->zelData->meshLevels)
        if (!m.levels.empty()) triangles += m.levels.front()->triangles.size() / 3;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["overlays"] = static_cast<double>(overlays);
    state.SetLabel(remakeNormals ? "normal atlas made again" : "normal atlas kept");
}
BENCHMARK(BM_FullBuild)->ArgsProduct({{512, 1024}, {1, 0}})->Unit(benchmark::kMillisecond);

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
    for (int i = 0; i < 50; ++i)
        w.add(i % 2 ? "HumanMale" : "HumanFemale");
    w.eng.frames(1);
    w.drain();
    for (auto _ : state)
        w.eng.frames(1);
}
BENCHMARK(BM_FrameWith50Avatars)->Unit(benchmark::kMicrosecond);

// The same frame drawn through the GL backend on a headless context at 1280 x 720: ten by five
// avatars in front of one camera, skinning and drawing included, waiting for the GPU to finish.
void BM_FrameWith50AvatarsRendered(benchmark::State& state) {
    bench_support::HeadlessGl gl;
    World w;
    gl.attach(w.eng);
    bench_support::addCameraAndSun(w.eng, {0, 5.0f, 11.0f}, {0, 1.0f, -3.0f});
    for (int i = 0; i < 50; ++i)
        w.add(i % 2 ? "HumanMale" : "HumanFemale")
            ->transform()
            .setPosition({(static_cast<float>(i % 10) - 4.5f) * 1.8f, 0, -static_cast<float>(i / 10) * 2.0f});
    w.eng.frames(1);
    w.drain();
    for (auto _ : state) {
        w.eng.frames(1);
        glFinish();
    }
}
BENCHMARK(BM_FrameWith50AvatarsRendered)->Unit(benchmark::kMicrosecond);

// Start-up of the asset index for a question about one race's DNA (what `avatar dna` asks):
// every record of the avatar assets folder is read, the race and its rig are looked up.
void BM_AssetIndexForDnaQuestion(benchmark::State& state) {
    const auto folder = engine::Folders::processDefaults().assets / "avatar";
    for (auto _ : state) {
        ZELAssetIndexer indexer;
        indexer.LoadFolder(folder);
        auto race = indexer.GetAsset<RaceData>("HumanFemale");
        if (!race || !race->TPose) state.SkipWithError("no HumanFemale race with a rig");
        benchmark::DoNotOptimize(race);
    }
}
BENCHMARK(BM_AssetIndexForDnaQuestion)->Unit(benchmark::kMillisecond);

// The same index with every slot mesh read as well, as a scene that wears every slot pays.
void BM_AssetIndexAndEveryMesh(benchmark::State& state) {
    const auto folder = engine::Folders::processDefaults().assets / "avatar";
    for (auto _ : state) {
        ZELAssetIndexer indexer;
        indexer.LoadFolder(folder);
        size_t vertices = 0;
        for (const auto& slot : indexer.GetAllAssets<SlotDataAsset>())
            vertices += slot->meshData().vertexCount();
        benchmark::DoNotOptimize(vertices);
    }
}
BENCHMARK(BM_AssetIndexAndEveryMesh)->Unit(benchmark::kMillisecond);

} // namespace
