/*
 * Validates the generated slot meshes as they are on disk, by reading them back through readSlot.
 * One test walks through every slot and level and checks the vertex data and the thinning of
 * triangles from level to level; the other adds up the triangles of one full outfit per sex. Both
 * need the generated assets to be present, in the folder assetsFolder() returns.
 */
#include "tests/tools/assetgen/SlotFile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace assetgen_test;
using engine::Vector3;

namespace {

std::vector<std::string> allSlots() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(assetsFolder() / "avatar/slots"))
        names.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting makes the slots run in the same order each time.
    std::sort(names.begin(), names.end());
    return names;
}

// Every level of every slot: weights that sum to 1 over known bones, unit normals, tangents
// across them with a handedness, texture coordinates inside the square.
TEST(SlotLevels, EveryLevelOfEverySlotIsWellFormed) {
    const auto names = allSlots();
    // Stops a nearly empty folder from passing because there was little to check.
    ASSERT_GE(names.size(), 38u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const SlotFile slot = readSlot(name);
        // Fatal on purpose of the indexing further down, which uses levels 0 to 2 directly.
        ASSERT_EQ(slot.levels.size(), 3u);
        for (size_t k = 0; k < slot.levels.size(); ++k) {
            SCOPED_TRACE("level " + std::to_string(k));
            const SlotFileLevel& l = slot.levels[k];
            ASSERT_GT(l.triangleCount(), 0u);
            // Violations are counted and reported once per level, not once per vertex. One vertex
            // can add several, so this is not a number of bad vertices.
            int bad = 0;
            for (size_t v = 0; v < l.positions.size(); ++v) {
                float sum = 0;
                for (int j = 0; j < 4; ++j) {
                    sum += l.weights[v][j];
                    // The joint number must be valid even where its weight is 0.
                    bad += l.weights[v][j] < 0 || l.joints[v][j] >= slot.boneNames.size();
                }
                bad += std::fabs(sum - 1) > 1e-4f;
                const Vector3 n = l.normals[v];
                const Vector3 t{l.tangents[v].x, l.tangents[v].y, l.tangents[v].z};
                bad += std::fabs(n.magnitude() - 1) > 1e-3f || std::fabs(t.magnitude() - 1) > 1e-3f;
                // The handedness has to be exactly 1 or -1, with no tolerance, while the right
                // angle between normal and tangent may be off by rounding.
                bad += std::fabs(Vector3::dot(n, t)) > 1e-3f || std::fabs(std::fabs(l.tangents[v].w) - 1) > 0;
                bad += l.uvs[v].x < 0 || l.uvs[v].x > 1 || l.uvs[v].y < 0 || l.uvs[v].y > 1;
            }
            EXPECT_EQ(bad, 0);
        }
        // Each level is coarser; the last has about a quarter of the first's triangles.
        EXPECT_LE(slot.levels[1].triangleCount(), slot.levels[0].triangleCount());
        // Two fifths leaves slack above the quarter: from 1000 triangles, up to 400 may remain.
        EXPECT_LE(slot.levels[2].triangleCount(), slot.levels[0].triangleCount() * 2 / 5);
    }
}

// A dressed avatar at level 0 stays near its budget of 15,000 triangles.
TEST(SlotLevels, ADressedAvatarKeepsItsBudget) {
    for (const char* sex : {"Male", "Female"}) {
        SCOPED_TRACE(sex);
        const std::string s = sex;
        std::vector<std::string> dressed = {s + "Eyes",     s + "Face",    s + "Torso",
                                            s + "Hands",    s + "Legs",    s + "InnerMouth",
                                            s + "Tshirt01", s + "Shoes01", s + "LongHair01"};
        // The tenth piece differs: the male avatar wears jeans with a mesh of their own, the
        // female one adds the hair module.
        dressed.push_back(s == "Male" ? "MaleJeans01" : "FemaleLongHair01_Module");
        size_t triangles = 0;
        for (const auto& name : dressed)
            triangles += readSlot(name).levels[0].triangleCount();
        // The lower bound catches an outfit whose pieces have lost most of their triangles, which
        // an upper limit alone would let through.
        EXPECT_GT(triangles, 10000u);
        EXPECT_LT(triangles, 17000u);
    }
}

} // namespace
