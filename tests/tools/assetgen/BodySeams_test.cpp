/*
 * Two checks on the seams between an avatar's separately stored slot meshes. The first reads slot
 * files directly, joins the parts of one body by vertex position at three levels of detail, and
 * counts edges and vertex copies that don't match across them. The second has the avatar built at
 * several DNA values and measures how far vertices that coincide in the bind pose drift apart once
 * posed. Both find coinciding vertices by exact float position, so no shared index or seam list is
 * needed.
 */
#include "tests/avatar/core/AvatarFixture.h"
#include "tests/tools/assetgen/SlotFile.h"

#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

using namespace assetgen_test;
using engine::Vector3;

namespace {

using Key = std::tuple<float, float, float>;
// Positions are compared without tolerance: two copies that differ in the last bit are different
// keys, and the edge between them counts as open.
Key keyOf(Vector3 p) {
    return {p.x, p.y, p.z};
}

/// What a vertex carries into a seam: its normal and its weights by bone name.
struct Carried {
    Vector3 normal;
    // Keyed by name because joint numbers index each slot's own bone list; the same number can
    // mean different bones in two slots.
    std::map<std::string, float> weights;
    bool operator==(const Carried&) const = default;
};

// The body's slots put together, at every level, make one closed surface: every edge has a
// triangle on each side, and the slots on both sides of a seam carry the same normal and
// weights at each of its vertices, so no DNA value or pose can open it.
TEST(BodySeams, TheBodySlotsCloseIntoOneSurfaceAtEveryLevel) {
    const std::vector<std::string> body = {"Torso", "Hands", "Legs", "Feet"};
    const std::vector<std::vector<std::string>> heads = {
        {"Face"},
        {"Head_Head", "Head_Eyes", "Head_Mouth", "Head_Nose", "Head_Ears"},
        {"Head_Head", "Head_Eyes", "Head_Mouth", "Head_Nose", "Head_ElvenEars"},
    };
    for (const char* sex : {"Male", "Female"})
        for (auto head : heads) {
            std::vector<std::vector<std::string>> cases = {head};
            // The pig nose is tried on the male split head alone. It replaces entry 3, so the nose
            // has to stay fourth in the head lists above.
            if (std::string(sex) == "Male" && head.size() > 1) {
                auto pig = head;
                pig[3] = "Head_PigNose";
                cases.push_back(pig);
            }
            for (auto parts : cases) {
                parts.insert(parts.end(), body.begin(), body.end());
                std::string label = sex;
                for (const auto& p : parts)
                    label += " " + p;
                SCOPED_TRACE(label);
                std::vector<SlotFile> slots;
                for (const auto& p : parts)
                    slots.push_back(readSlot(sex + p));
                for (size_t level = 0; level < 3; ++level) {
                    SCOPED_TRACE("level " + std::to_string(level));
                    std::map<std::pair<Key, Key>, int> edgeUse;
                    std::map<Key, std::vector<Carried>> atPosition;
                    std::map<Key, std::set<size_t>> slotsAt;
                    for (size_t s = 0; s < slots.size(); ++s) {
                        const SlotFileLevel& l = slots[s].levels[level];
                        for (size_t v = 0; v < l.positions.size(); ++v) {
                            // Zero weights are left out, since an extra map entry would make equal
                            // vertices compare unequal, and a joint listed twice is summed.
                            Carried c{l.normals[v], {}};
                            for (int j = 0; j < 4; ++j)
                                if (l.weights[v][j] > 0)
                                    c.weights[slots[s].boneNames[l.joints[v][j]]] += l.weights[v][j];
                            atPosition[keyOf(l.positions[v])].push_back(c);
                            // A set, so copies of a vertex within one slot count once and a size
                            // above 1 means that different slots meet here.
                            slotsAt[keyOf(l.positions[v])].insert(s);
                        }
                        for (size_t i = 0; i < l.indices.size(); i += 3)
                            for (int k = 0; k < 3; ++k) {
                                const Key a = keyOf(l.positions[l.indices[i + k]]);
                                const Key b = keyOf(l.positions[l.indices[i + (k + 1) % 3]]);
                                // Ordering the two ends makes both directions of an edge one key,
                                // so two neighbouring triangles bring its count to 2.
                                ++edgeUse[std::minmax(a, b)];
                            }
                    }
                    int open = 0, differing = 0, seamVertices = 0;
                    // A count of 1 is a hole; 3 or more means that surfaces overlap or branch.
                    for (const auto& [edge, n] : edgeUse)
                        open += n != 2;
                    for (const auto& [key, list] : atPosition) {
                        seamVertices += slotsAt[key].size() > 1;
                        for (const Carried& c : list)
                            differing += !(c == list.front());
                    }
                    EXPECT_EQ(open, 0) << "edges without a triangle on each side";
                    EXPECT_EQ(differing, 0) << "copies of a vertex that carry other normals or weights";
                    EXPECT_GT(seamVertices, 50) << "the slots meet";
                }
            }
        }
}

struct BuiltSeams : testing_support::AvatarFixture {};

// Built by the avatar generator at the ends and the middle of every DNA value, the vertices
// that share a place in the base pose stay together.
TEST_F(BuiltSeams, VerticesThatShareAPlaceStayTogetherAtEveryDna) {
    for (const char* race : {"HumanMale", "HumanFemale"})
        for (float value : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(std::string(race) + " at " + std::to_string(value));
            auto* a = addAvatar(race, std::string(race) + std::to_string(value));
            ASSERT_GT(buildAll(), 0);
            for (auto& [name, dna] : a->GetDNA())
                dna.Set(value);
            // The new DNA values take effect in the build that follows, whose result must again be
            // above zero before anything is measured.
            a->ForceUpdate(true, false, false);
            ASSERT_GT(buildAll(), 0);
            const auto renderers = a->zelData->GetRenderers();
            ASSERT_FALSE(renderers.empty());
            const engine::SkinnedMeshRenderer& r = *renderers.front();
            const auto& bind = r.sharedMesh->vertices;
            const auto& posed = r.bakeMesh().vertices;
            ASSERT_EQ(bind.size(), posed.size());
            std::map<Key, size_t> first;
            int shared = 0;
            float worst = 0;
            for (size_t v = 0; v < bind.size(); ++v) {
                // The first vertex at a place is stored as the reference; later ones fail to
                // insert and are measured against it in the posed mesh.
                auto [it, fresh] = first.emplace(keyOf(bind[v]), v);
                if (fresh) continue;
                ++shared;
                worst = std::max(worst, (posed[v] - posed[it->second]).magnitude());
            }
            EXPECT_GT(shared, 500);
            EXPECT_LT(worst, 1e-5f);
        }
}

} // namespace
