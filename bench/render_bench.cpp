// Headless frame time of each scene of the build order at 1280x720 on the GL backend (Mesa's
// software rasteriser where there is no GPU): one step of the engine plus the GPU work it queued.
// Each scene runs with the default features and with each feature switched the other way, so
// that the difference is that feature's own cost. One core: `LP_NUM_THREADS=0 taskset -c N`.
// Scenes that build avatars are timed once their builds are done: a crowd's frames cost more
// with every avatar it adds.

#include "avatar/core/ZELGeneratorBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/SystemRegistry.h"
#include "engine/platform/GlContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/serial/JsonContent.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string assetsFolder() {
    const char* env = std::getenv("SHOWCASE_ASSETS");
    return env && *env ? env : SHOWCASE_SOURCE_ASSETS;
}

struct Gl {
    std::unique_ptr<engine::GlContext> context = engine::createHeadlessGlContext();
    std::unique_ptr<engine::GlBackend> backend = std::make_unique<engine::GlBackend>(assetsFolder());
};

Gl& gl() {
    static Gl g;
    return g;
}

/// Steps past loading and first uploads, then until the avatar generators have had nothing to
/// do for a while (a crowd queues its builds over several frames).
void settle(engine::Engine& eng) {
    constexpr int firstFrames = 30, idleFrames = 10, maxFrames = 3000;
    for (int i = 0; i < firstFrames; ++i)
        eng.step(1.0f / 60.0f);
    for (int i = 0, idle = 0; idle < idleFrames && i < maxFrames; ++i) {
        eng.step(1.0f / 60.0f);
        idle = avatar::ZELGeneratorBase::AllIdle(eng) ? idle + 1 : 0;
    }
}

struct Variant {
    const char* name;
    void (*apply)(engine::RenderFeatures&);
};
const Variant variants[] = {
    {"defaults", [](engine::RenderFeatures&) {}},
    {"all off",
     [](engine::RenderFeatures& f) {
         f.msaaSamples = 0;
         f.shadows = false;
         f.maxAnisotropy = 1;
         f.skyLighting = false;
         f.boxUVs = false;
         f.srgb = false;
         f.toneMapping = false;
         f.gpuSkinning = false;
         f.normalMaps = false;
         f.lightingVariants = false;
     }},
    {"msaa 4x", [](engine::RenderFeatures& f) { f.msaaSamples = 4; }},
    {"shadows toggled", [](engine::RenderFeatures& f) { f.shadows = !f.shadows; }},
    {"anisotropy 4x", [](engine::RenderFeatures& f) { f.maxAnisotropy = 4; }},
    {"sky lighting toggled", [](engine::RenderFeatures& f) { f.skyLighting = !f.skyLighting; }},
    {"box UVs toggled", [](engine::RenderFeatures& f) { f.boxUVs = !f.boxUVs; }},
    {"sRGB toggled", [](engine::RenderFeatures& f) { f.srgb = !f.srgb; }},
    {"tone mapping toggled", [](engine::RenderFeatures& f) { f.toneMapping = !f.toneMapping; }},
    {"GPU skinning toggled", [](engine::RenderFeatures& f) { f.gpuSkinning = !f.gpuSkinning; }},
    {"normal maps toggled", [](engine::RenderFeatures& f) { f.normalMaps = !f.normalMaps; }},
    {"lighting variants toggled",
     [](engine::RenderFeatures& f) { f.lightingVariants = !f.lightingVariants; }},
};

void sceneFrame(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const Variant& variant = variants[state.range(1)];
    // Shaders and scenes come from the same assets folder, wherever the benchmark is started from.
    engine::Engine eng;
    eng.folders().assets = assetsFolder();
    eng.log().keepEntries = false;
    // A frame that failed (a shader not found, a scene that did not load) draws little and
    // would time as fast: the first error stops the run instead.
    std::string firstError;
    eng.log().addSink([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error && firstError.empty()) firstError = e.message;
    });
    eng.random().setSeed(7);
    eng.setContent(std::make_unique<engine::JsonContent>(assetsFolder()));
    engine::SystemRegistry::instance().installAll(eng);
    auto* render = eng.system<engine::RenderSystem>();
    render->setBackend(gl().backend.get());
    render->setScreenSize(1280, 720);
    variant.apply(render->features());
    eng.scenes().loadScene(index);
    settle(eng);
    gl().backend->finish();
    if (!firstError.empty()) {
        state.SkipWithError(firstError.c_str());
        return;
    }
    for (auto _ : state) {
        eng.step(1.0f / 60.0f);
        gl().backend->finish();
    }
    state.SetLabel(eng.scenes().buildOrder().at(static_cast<size_t>(index)).name + ", " + variant.name);
}

void allScenes(benchmark::internal::Benchmark* b) {
    engine::JsonContent content(assetsFolder());
    const auto n = static_cast<int>(content.buildOrder().size());
    for (int i = 0; i < n; ++i)
        for (int v = 0; v < static_cast<int>(std::size(variants)); ++v)
            b->Args({i, v});
}

} // namespace

BENCHMARK(sceneFrame)->Apply(allScenes)->Unit(benchmark::kMillisecond)->MinTime(1.0);
