#include "tests/tools/assetgen/SlotFile.h"
#include "tools/assetgen/Rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace assetgen_test;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

/// The bone and the bones below it.
std::set<std::string> subtree(const assetgen::RigPose& rig, const std::string& bone) {
    std::set<std::string> out{bone};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& b : rig.bones)
            if (out.count(b.parent) && out.insert(b.name).second) grew = true;
    }
    return out;
}

/// Area of the mesh's cut by the plane through `centre` across `normal`, counting only triangles
/// within `reach` of it: the sum over each triangle's oriented piece of the cut.
float sectionArea(const std::vector<Vector3>& p, const std::vector<std::uint32_t>& idx, Vector3 centre,
                  Vector3 normal, float reach) {
    float twice = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vector3 v[3] = {p[idx[i]], p[idx[i + 1]], p[idx[i + 2]]};
        if ((v[0] - centre).magnitude() > reach || (v[1] - centre).magnitude() > reach ||
            (v[2] - centre).magnitude() > reach)
            continue;
        float s[3];
        for (int k = 0; k < 3; ++k)
            s[k] = Vector3::dot(v[k] - centre, normal);
        Vector3 down{}, up{};
        int crossings = 0;
        for (int k = 0; k < 3; ++k) {
            const float a = s[k], b = s[(k + 1) % 3];
            if ((a < 0) == (b < 0)) continue;
            const Vector3 at = v[k] + (v[(k + 1) % 3] - v[k]) * (a / (a - b));
            (a >= 0 ? down : up) = at - centre;
            ++crossings;
        }
        if (crossings == 2) twice += Vector3::dot(Vector3::cross(down, up), normal);
    }
    return std::fabs(twice) * 0.5f;
}

/// Rotates `angle` degrees about `axis` in the engine's axes.
Vector3 rotate(Vector3 v, Vector3 axis, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    const Vector3 k = axis.normalized();
    return v * std::cos(a) + Vector3::cross(k, v) * std::sin(a) +
           k * (Vector3::dot(k, v) * (1 - std::cos(a)));
}

// A limb bent 90 degrees at its joint keeps most of its cross-section there: the skin's weights
// blend over a band about as wide as the limb, neither collapsing the joint nor tearing it.
TEST(JointBend, ElbowsAndKneesBentSquareKeepTheirCrossSection) {
    const assetgen::RigPose rig = assetgen::rigPose();
    struct Case {
        const char* slot;
        const char* bone;
        Vector3 upLimb; // from the joint toward the body
        Vector3 axis;   // bend axis
        float degrees;
    };
    const Case cases[] = {
        {"MaleTorso", "LeftForeArm", {1, 0, 0}, {0, 1, 0}, 90},
        {"FemaleTorso", "LeftForeArm", {1, 0, 0}, {0, 1, 0}, 90},
        {"MaleLegs", "LeftLeg", {0, 1, 0}, {1, 0, 0}, 90},
        {"FemaleLegs", "LeftLeg", {0, 1, 0}, {1, 0, 0}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slot) + " " + c.bone);
        const SlotFile slot = readSlot(c.slot);
        const SlotFileLevel& l = slot.levels[0];
        const Vector3 joint = rig.bones[rig.boneIndex(c.bone)].world;
        const std::set<std::string> moving = subtree(rig, c.bone);
        std::vector<Vector3> bent(l.positions.size());
        for (size_t v = 0; v < l.positions.size(); ++v) {
            float w = 0;
            for (int j = 0; j < 4; ++j)
                if (moving.count(slot.boneNames[l.joints[v][j]])) w += l.weights[v][j];
            const Vector3 turned = joint + rotate(l.positions[v] - joint, c.axis, c.degrees);
            bent[v] = l.positions[v] * (1 - w) + turned * w;
        }
        const Vector3 down = -c.upLimb;
        const Vector3 after = rotate(down, c.axis, c.degrees);
        const float straight = sectionArea(l.positions, l.indices, joint, down, 0.1f);
        const float folded = sectionArea(bent, l.indices, joint, (after - c.upLimb).normalized(), 0.1f);
        EXPECT_GT(straight, 0.002f) << "the limb is cut through";
        EXPECT_GE(folded, 0.8f * straight) << straight << " straight";
    }
}

// The skin's fall-off has long tails; none of them reaches far: hands and feet move with their
// forearms and shins alone, never by a trace of the spine (which would also widen the bounds of a
// posed avatar to its bind pose).
TEST(JointBend, HandsAndFeetAreCarriedOnlyByTheirLimbs) {
    const assetgen::RigPose rig = assetgen::rigPose();
    struct Case {
        const char* slot;
        const char* left;
        const char* right;
    };
    for (const Case c :
         {Case{"FemaleHands", "LeftForeArm", "RightForeArm"},
          Case{"MaleHands", "LeftForeArm", "RightForeArm"}, Case{"FemaleFeet", "LeftLeg", "RightLeg"},
          Case{"MaleFeet", "LeftLeg", "RightLeg"}}) {
        SCOPED_TRACE(c.slot);
        std::set<std::string> limb = subtree(rig, c.left);
        limb.merge(subtree(rig, c.right));
        const SlotFile slot = readSlot(c.slot);
        for (const SlotFileLevel& l : slot.levels) {
            std::set<std::string> strays;
            for (size_t v = 0; v < l.positions.size(); ++v)
                for (int j = 0; j < 4; ++j)
                    if (l.weights[v][j] > 0 && !limb.count(slot.boneNames[l.joints[v][j]]))
                        strays.insert(slot.boneNames[l.joints[v][j]]);
            EXPECT_TRUE(strays.empty()) << *strays.begin() << " and " << strays.size() - 1 << " more";
        }
    }
}

} // namespace
