// Baking the avatar's overlay textures, which the asset generator does in every build. Targets:
// one 512 x 512 skin bake under 0.15 s, every overlay together (bakes and PNG files) under 3 s.
#include "tests/tools/assetgen/PaintFixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace assetgen;
using engine::Vector3;

namespace {

/// Stand-ins shaped roughly like the slots each overlay is painted on.
BakeMesh standInFor(const std::string& overlay) {
    // The search is case-sensitive, so "Shirt" and "shirt" are both tested: a name with "Tshirt"
    // matches only the second.
    auto has = [&](const char* word) { return overlay.find(word) != std::string::npos; };
    // Brows and lashes can carry "Eye" in their names but are left to the head shape at the end,
    // not the small eyeball.
    if (has("Eye") && !has("brow") && !has("lash"))
        return testing::ellipsoid({-0.035f, 1.82f, 0.08f}, {0.014f, 0.014f, 0.014f});
    if (has("Shoe") || has("Boot") || has("Sandal"))
        return testing::ellipsoid({-0.1f, 0.045f, 0.05f}, {0.055f, 0.05f, 0.125f});
    if (has("Body") || has("Shirt") || has("shirt") || has("Jeans") || has("Underwear"))
        return testing::ellipsoid({0, 1.1f, 0}, {0.2f, 0.5f, 0.13f}, {}, 48, 96);
    return testing::ellipsoid({0, 1.8f, 0}, {0.085f, 0.115f, 0.105f}, {}, 48, 96);
}

void BM_BakeSkin512(benchmark::State& state) {
    // Mesh and painter are made before the loop, so the time covers the bake alone.
    const BakeMesh mesh = standInFor("MaleBody01");
    const Painter painter = painterFor("MaleBody01", testing::humanRig());
    for (auto _ : state)
        benchmark::DoNotOptimize(bake(mesh, 512, painter).albedo.data());
}
// Real time is the wall clock, which also counts work done on threads other than the one running
// the loop.
BENCHMARK(BM_BakeSkin512)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BakeFace512(benchmark::State& state) {
    const BakeMesh mesh = standInFor("MaleHead01");
    const Painter painter = painterFor("MaleHead01", testing::humanRig());
    for (auto _ : state)
        benchmark::DoNotOptimize(bake(mesh, 512, painter).albedo.data());
}
BENCHMARK(BM_BakeFace512)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EveryOverlayWithItsPngs(benchmark::State& state) {
    const PaintContext rig = testing::humanRig();
    const auto folder = std::filesystem::temp_directory_path() / "assetgen_paint_bench";
    const std::vector<std::string> names = paintedOverlays();
    // Each job keeps a pointer into this vector, so it is filled completely before the first job
    // is made; growing it later could move the meshes and leave the pointers dangling.
    std::vector<BakeMesh> meshes;
    for (const auto& name : names)
        meshes.push_back(standInFor(name));
    std::vector<BakeJob> jobs;
    for (size_t i = 0; i < names.size(); ++i)
        jobs.push_back({&meshes[i], textureSizeFor(names[i]), painterFor(names[i], rig),
                        folder / (names[i] + ".png"), folder / (names[i] + "_normal.png")});
    for (auto _ : state)
        bakeToFiles(jobs);
    state.counters["overlays"] = static_cast<double>(names.size());
    // Removed after the timed loop, so deleting the PNG files does not count.
    std::filesystem::remove_all(folder);
}
// One iteration bakes and writes the whole set once, so the figure compares directly with the
// target for all overlays together.
BENCHMARK(BM_EveryOverlayWithItsPngs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
