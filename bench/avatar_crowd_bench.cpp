#include "avatar/core/ZELGeneratorBuiltin.h"
#include "avatar/crowd/ZELCrowd.h"
#include "avatar/registry/ZELGlobalContext.h"
#include "bench/HeadlessGl.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/timeline/TimelinePlayer.h"
#include "tests/support/TestEngine.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>
#include <string>

using namespace avatar;

namespace {

/// An engine with the avatar context, the scene's generator and a crowd of the human sets.
struct CrowdWorld {
    testing_support::TestEngine eng{3};
    ZELGeneratorBuiltin* generator;
    ZELCrowd* crowd;
    CrowdWorld() {
        eng.createObject("ZELContext")->addComponent<ZELGlobalContext>();
        generator = static_cast<ZELGeneratorBuiltin*>(ZELAvatarBase::FindOrMakeGenerator(eng));
        eng.frames(1);
        crowd = eng.createObject("Crowd")->addComponent<ZELCrowd>();
        crowd->generator = engine::Handle<ZELGeneratorBase>(generator);
        crowd->randomPool = {"HumanMaleDCS", "HumanFemaleDCS"};
        crowd->randomDna = true;
        crowd->space = 1.2f;
    }
    /// Frames until the grid is full and built; returns the frames taken.
    int grow(int columns, int rows) {
        crowd->zelCrowdSize = {static_cast<float>(columns), static_cast<float>(rows)};
        crowd->generateLotsZEL = true;
        int frames = 0;
        while (crowd->generateLotsZEL || !generator->IsIdle()) {
            eng.frames(1);
            ++frames;
        }
        return frames;
    }
    int settle() {
        int frames = 0;
        do {
            eng.frames(1);
            ++frames;
        } while (!generator->IsIdle());
        return frames;
    }
};

// A grid built from nothing, one avatar per idle frame as the crowd does it: the whole grid,
// and per avatar. Arguments: columns, rows (1, 10, 20 and 50 avatars).
void BM_CrowdGridFromNothing(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<CrowdWorld>();
        state.ResumeTiming();
        frames = world->grow(columns, rows);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    const double avatars = columns * rows;
    state.counters["avatars"] = avatars;
    state.counters["frames"] = frames;
    state.counters["per_avatar"] =
        benchmark::Counter(avatars * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdGridFromNothing)
    ->Args({1, 1})
    ->Args({5, 2})
    ->Args({5, 4})
    ->Args({10, 5})
    ->Unit(benchmark::kMillisecond);

// One stress-test cycle of a 5 x 4 grid: every avatar re-dressed, then built again.
void BM_StressCycle20(benchmark::State& state) {
    CrowdWorld w;
    w.grow(5, 4);
    int frames = 0;
    for (auto _ : state) {
        w.crowd->RandomizeAll();
        frames = w.settle();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StressCycle20)->Unit(benchmark::kMillisecond);

// A frame with 50 built crowd avatars, without drawing: what the crowd and the avatars cost.
void BM_Crowd50Frame(benchmark::State& state) {
    CrowdWorld w;
    w.grow(10, 5);
    for (auto _ : state)
        w.eng.frames(1);
}
BENCHMARK(BM_Crowd50Frame)->Unit(benchmark::kMicrosecond);

// A frame of the crowd scene with 50 built avatars, drawn through the GL backend on a headless
// context at 1280 x 720, waiting for the GPU; the frame budget is 33 ms. Arguments: skinning in
// the vertex shader (1) or on the CPU (0); levels of detail (1: the crowd's avatars show the
// level their height on screen calls for and cast shadows from the coarsest, 0: every avatar at
// full detail); shadows (1) or none (0). Counters: triangles drawn in view and into the shadow map.
void BM_Crowd50FrameRendered(benchmark::State& state) {
    bench_support::HeadlessGl gl;
    CrowdWorld w;
    engine::RenderSystem& render = gl.attach(w.eng);
    render.features().gpuSkinning = state.range(0) != 0;
    w.crowd->levelsOfDetail = state.range(1) != 0;
    render.features().shadows = state.range(2) != 0;
    bench_support::addCameraAndSun(w.eng, {0, 5.0f, 10.0f}, {0, 0.8f, 0});
    w.grow(10, 5);
    w.eng.frames(1);
    for (auto _ : state) {
        w.eng.frames(1);
        glFinish();
    }
    size_t shown = 0, shadow = 0;
    for (auto* r : w.crowd->sceneObject().getComponentsInChildren<engine::SkinnedMeshRenderer>()) {
        shown += r->sharedMesh->triangles.size() / 3;
        shadow += (r->gpuShadowMesh() && render.features().gpuSkinning ? r->shadowMesh : r->sharedMesh)
                      ->triangles.size() /
                  3;
    }
    state.counters["triangles"] = static_cast<double>(shown);
    state.counters["shadow_triangles"] = render.features().shadows ? static_cast<double>(shadow) : 0.0;
    state.SetLabel(std::string(state.range(0) ? "GPU" : "CPU") + " skinning" +
                   (state.range(1) ? ", levels of detail" : ", full detail") +
                   (state.range(2) ? "" : ", no shadows"));
}
BENCHMARK(BM_Crowd50FrameRendered)
    ->Args({1, 1, 1})
    ->Args({0, 1, 1})
    ->Args({1, 0, 1})
    ->Args({1, 1, 0})
    ->Unit(benchmark::kMicrosecond);

// A frame of the timeline scene's sequence: the avatar's colour, DNA, race and wardrobe tracks
// mixed and the avatar rebuilt as they ask, over the whole looping sequence.
void BM_TimelineFrame(benchmark::State& state) {
    testing_support::TestEngine eng{1};
    eng.createObject("ZELContext")->addComponent<ZELGlobalContext>();
    auto* generator = ZELAvatarBase::FindOrMakeGenerator(eng);
    auto* avatar = eng.createObject("Avatar")->addComponent<DynamicCharacterAvatar>();
    avatar->RacePreset("HumanFemale");
    while (!avatar->zelData || !avatar->zelData->hasBeenBuilt())
        eng.frames(1);
    auto* player = eng.createObject("Director")->addComponent<engine::TimelinePlayer>();
    player->playOnAwake = false;
    player->wrapMode = "Loop";
    player->timelineAsset = "AvatarChanges";
    player->Play();
    for (auto _ : state)
        eng.frames(1);
    benchmark::DoNotOptimize(generator);
}
BENCHMARK(BM_TimelineFrame)->Unit(benchmark::kMicrosecond);

} // namespace
