/*
 * Builds an avatar whose torso has three detail levels and tangents, then compares the combined
 * mesh of each level with sums taken from the recipe's slots. Every level must use the same bones,
 * and slots without tangents must be given usable ones. A second build without tangents on the
 * torso must leave the mesh with none.
 */
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/avatar/core/AvatarFixture.h"

#include <cmath>

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

using MeshCombinerTest = AvatarFixture;

TEST_F(MeshCombinerTest, EachLevelCombinesEverySlotAtItsNearestLevelWithTangentsWhereASlotHasThem) {
    auto* a = addAvatar("HumanFemale");
    ASSERT_GT(buildAll(), 0);
    setSlotLevels(*a, "", 1, false);
    const SkinnedMeshData* torso = setSlotLevels(*a, "FemaleTorso", 3, true);
    ASSERT_TRUE(torso);
    // Only the mesh flag is set, since the slot geometry alone has changed.
    a->ForceUpdate(false, false, true);
    ASSERT_GT(buildAll(), 0);

    ZELData& data = *a->zelData;
    ASSERT_EQ(data.meshLevels.size(), 1u) << "one material";
    const ZELMeshLevels& made = data.meshLevels.front();
    ASSERT_EQ(made.levels.size(), 3u) << "as many as the torso brings";
    ASSERT_TRUE(made.renderer);
    EXPECT_EQ(made.renderer->sharedMesh, made.levels.front());
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const engine::Mesh& mesh = *made.levels[static_cast<size_t>(level)];
        EXPECT_NO_THROW(mesh.validate());
        EXPECT_EQ(mesh.bindposes.size(), made.renderer->bones.size()) << "every level on the same bones";
        size_t vertices = 0, triangles = 0, torsoStart = 0;
        for (const auto& slot : data.zelRecipe.slotDataList) {
            if (!slot) continue;
            // Slots with fewer levels are asked for the same level number, so the sums rely on
            // Level giving their nearest one.
            const SkinnedMeshGeometry& g = slot->asset->meshData().Level(level);
            // Slots are combined in recipe order, so the vertices counted so far give the torso's
            // first index: after slots of 100 and 50 vertices it starts at 150.
            if (&slot->asset->meshData() == torso) torsoStart = vertices;
            vertices += g.vertexCount();
            triangles += g.triangleCount();
        }
        EXPECT_EQ(mesh.vertices.size(), vertices);
        EXPECT_EQ(mesh.triangles.size(), triangles * 3) << "the torso's own level, the full mesh of the rest";
        ASSERT_EQ(mesh.tangents.size(), mesh.vertices.size());
        for (size_t v = 0; v < mesh.vertices.size(); ++v) {
            const engine::Vector4 t = mesh.tangents[v];
            if (v >= torsoStart && v < torsoStart + torso->Level(level).vertexCount()) {
                ASSERT_EQ(t, (engine::Vector4{0, 0, 1, -1})) << v;
            } else {
                // Slots without tangents get one across their normal.
                ASSERT_NEAR(t.xyz().magnitude(), 1.0f, 1e-4f) << v;
                ASSERT_NEAR(engine::Vector3::dot(t.xyz(), mesh.normals[v]), 0.0f, 1e-4f) << v;
            }
        }
    }
    // Shows that the levels really differ and are not one mesh repeated.
    EXPECT_LT(made.levels[2]->triangles.size(), made.levels[1]->triangles.size());

    // Without any slot's tangents the meshes carry none.
    setSlotLevels(*a, "FemaleTorso", 1, false);
    a->ForceUpdate(false, false, true);
    ASSERT_GT(buildAll(), 0);
    // Read again from data, because the rebuild may have replaced what made refers to.
    ASSERT_EQ(data.meshLevels.front().levels.size(), 1u);
    EXPECT_TRUE(data.meshLevels.front().levels.front()->tangents.empty());
}

} // namespace
