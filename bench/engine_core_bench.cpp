// Frame cost of the engine core: behaviours per frame and template instantiation.
#include "engine/core/Engine.h"
#include "engine/serial/JsonContent.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace engine;

namespace {

struct Empty : Behaviour {
    void onFrame() override {}
};

/// One frame of 10,000 active behaviours with an empty onFrame (target: under 0.3 ms).
void BM_FrameWith10000Behaviours(benchmark::State& state) {
    Engine e;
    for (int i = 0; i < 10000; ++i)
        e.createObject("b")->addComponent<Empty>();
    e.step(0.016f);
    for (auto _ : state)
        e.step(0.016f);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10000Behaviours)->Unit(benchmark::kMicrosecond);

/// Instantiating 1,000 objects from a template and destroying them (target: under 2 ms).
void BM_Instantiate1000FromTemplate(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / "showcase-bench-assets";
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates" / "Rock.json")
        << R"({"name": "Rock", "tag": "Asteroid", "components": [], "children": [{"name": "Mesh"}]})";
    Engine e;
    e.setContent(std::make_unique<JsonContent>(root));
    for (auto _ : state) {
        std::vector<SceneObject*> made;
        made.reserve(1000);
        for (int i = 0; i < 1000; ++i)
            made.push_back(e.instantiate("Rock", {1, 2, 3}, Quaternion::identity()));
        for (SceneObject* o : made)
            e.destroy(o);
        e.step(0.016f);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_Instantiate1000FromTemplate)->Unit(benchmark::kMillisecond);

/// No hooks: a frame only walks past it, so the frame's cost is the teardown.
struct Idle : Behaviour {};

/// Destroying N objects with one behaviour each at the end of a frame: each behaviour leaves
/// the behaviour list on its own, so the cost grows with N, not N squared.
void BM_RetireBehaviours(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    Engine e;
    std::vector<SceneObject*> made;
    made.reserve(n);
    for (auto _ : state) {
        state.PauseTiming();
        made.clear();
        for (size_t i = 0; i < n; ++i) {
            made.push_back(e.createObject("b"));
            made.back()->addComponent<Idle>();
        }
        for (SceneObject* o : made)
            e.destroy(o);
        state.ResumeTiming();
        e.step(0.016f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RetireBehaviours)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
