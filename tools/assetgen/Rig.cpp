/*
 * Builds the humanoid skeleton in its rest pose. rigBones lists each bone with its parent, world
 * position and axis frame, mirrors the paired ones and puts parents before children. rigPose
 * appends the caller's extra bones and turns the world placements into positions and rotations
 * relative to the parent, using frameRotation for the axes. The arrays it fills run parallel to
 * the bone list, so an index from boneIndex fits them all.
 */
#include "tools/assetgen/Rig.h"

#include <set>
#include <stdexcept>

namespace assetgen {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// Each case names the world directions of the bone's own x and y axes. The two must be
// perpendicular unit vectors, or the rotation will not reproduce them.
Quaternion frameRotation(Frame f) {
    // The z axis is x cross y and is passed as the forward direction, with y as up; x then follows
    // from those two.
    auto basis = [](Vector3 x, Vector3 y) { return Quaternion::lookRotation(Vector3::cross(x, y), y); };
    switch (f) {
    case Id:
        return Quaternion::identity();
    case Pos:
        return basis({0, -1, 0}, {0, 0, 1});
    case Up:
        return basis({0, 1, 0}, {1, 0, 0});
    // x points up as in Up, but the reversed y turns z to the front (+z), where Up has it pointing
    // to the back.
    case Fwd:
        return basis({0, 1, 0}, {-1, 0, 0});
    case Down:
        return basis({0, -1, 0}, {1, 0, 0});
    // In both arm frames x runs outward to the hand and z points to the front; only y differs,
    // down on the left and up on the right. That makes the right arm's frame equal to the world
    // axes.
    case LArm:
        return basis({-1, 0, 0}, {0, -1, 0});
    case RArm:
        return basis({1, 0, 0}, {0, 1, 0});
    case EyeF:
        return basis({0, 0, 1}, {1, 0, 0});
    }
    // Reached only by a value outside the listed frames, which is treated like Id.
    return Quaternion::identity();
}

std::vector<Bone> rigBones() {
    // Positions are in world space, not relative to the parent. Moving a bone here therefore
    // leaves its children where they are and changes their local offsets instead. An empty parent
    // marks the root.
    std::vector<Bone> b = {
        {"Global", "", {0, 0, 0}, Id},
        {"Position", "Global", {0, 0, 0}, Pos},
        {"Hips", "Position", {0, 1.05f, 0}, Up},
        {"LowerBack", "Hips", {0, 1.15f, 0}, Up},
        {"LowerBackAdjust", "LowerBack", {0, 1.15f, 0}, Up},
        {"LowerBackBelly", "LowerBack", {0, 1.14f, 0.03f}, Fwd},
        {"BellyAdjust", "LowerBackBelly", {0, 1.14f, 0.1f}, Fwd},
        {"Spine", "LowerBack", {0, 1.3f, 0}, Up},
        {"SpineAdjust", "Spine", {0, 1.3f, 0}, Up},
        {"Spine1", "Spine", {0, 1.45f, 0}, Up},
        {"Spine1Adjust", "Spine1", {0, 1.45f, 0}, Up},
        {"Neck", "Spine1", {0, 1.62f, 0}, Up},
        {"NeckAdjust", "Neck", {0, 1.62f, 0}, Up},
        {"Head", "Neck", {0, 1.7f, 0}, Up},
        {"HeadAdjust", "Head", {0, 1.8f, 0}, Up},
        {"Mandible", "Head", {0, 1.76f, 0}, Up},
        {"MandibleAdjust", "Mandible", {0, 1.71f, 0.05f}, Up},
        {"NoseBaseAdjust", "Head", {0, 1.775f, 0.1f}, Up},
        {"NoseMiddleAdjust", "Head", {0, 1.8f, 0.1f}, Up},
        {"NoseTopAdjust", "Head", {0, 1.83f, 0.095f}, Up},
        {"UpperLipsAdjust", "Head", {0, 1.75f, 0.09f}, Up},
        {"LipsSuperiorAdjust", "Head", {0, 1.745f, 0.092f}, Up},
        {"LipsInferiorAdjust", "Mandible", {0, 1.728f, 0.09f}, Up},
    };
    // Paired bones: left at -x, right at +x.
    struct Pair {
        const char* left;
        const char* right;
        const char* parentL;
        const char* parentR;
        // Position of the left bone; the right one gets the same with x negated, so LeftHand at
        // -0.72 puts RightHand at 0.72.
        Vector3 leftWorld;
        // The frames are not mirrored by the code, so each side states its own. They differ only
        // in the arm chain, from the shoulders to the hands.
        Frame fl, fr;
    };
    const Pair pairs[] = {
        {"LeftEye", "RightEye", "Head", "Head", {-0.035f, 1.82f, 0.08f}, EyeF, EyeF},
        {"LeftEyeAdjust", "RightEyeAdjust", "LeftEye", "RightEye", {-0.035f, 1.82f, 0.08f}, EyeF, EyeF},
        {"LeftEarAdjust", "RightEarAdjust", "Head", "Head", {-0.09f, 1.8f, 0}, Up, Up},
        {"LeftNoseAdjust", "RightNoseAdjust", "Head", "Head", {-0.015f, 1.775f, 0.095f}, Up, Up},
        {"LeftLipsSuperiorMiddleAdjust",
         "RightLipsSuperiorMiddleAdjust",
         "Head",
         "Head",
         {-0.015f, 1.745f, 0.09f},
         Up,
         Up},
        {"LeftLipsInferiorAdjust",
         "RightLipsInferiorAdjust",
         "Mandible",
         "Mandible",
         {-0.015f, 1.728f, 0.088f},
         Up,
         Up},
        {"LeftLipsAdjust", "RightLipsAdjust", "Head", "Head", {-0.03f, 1.738f, 0.085f}, Up, Up},
        {"LeftCheekAdjust", "RightCheekAdjust", "Head", "Head", {-0.05f, 1.78f, 0.07f}, Up, Up},
        {"LeftLowCheekAdjust", "RightLowCheekAdjust", "Head", "Head", {-0.05f, 1.75f, 0.06f}, Up, Up},
        {"LeftEyebrowLowAdjust", "RightEyebrowLowAdjust", "Head", "Head", {-0.02f, 1.85f, 0.09f}, Up, Up},
        {"LeftEyebrowMiddleAdjust",
         "RightEyebrowMiddleAdjust",
         "Head",
         "Head",
         {-0.04f, 1.855f, 0.088f},
         Up,
         Up},
        {"LeftEyebrowUpAdjust", "RightEyebrowUpAdjust", "Head", "Head", {-0.06f, 1.85f, 0.08f}, Up, Up},
        {"LeftLowMaxilarAdjust",
         "RightLowMaxilarAdjust",
         "Mandible",
         "Mandible",
         {-0.05f, 1.73f, 0.04f},
         Up,
         Up},
        {"LeftOuterBreast", "RightOuterBreast", "Spine1", "Spine1", {-0.09f, 1.42f, 0.09f}, Fwd, Fwd},
        {"PectoralAdjust_L", "PectoralAdjust_R", "Spine1", "Spine1", {-0.09f, 1.44f, 0.06f}, Fwd, Fwd},
        {"LeftTrapezius", "RightTrapezius", "Spine1", "Spine1", {-0.08f, 1.58f, -0.02f}, Up, Up},
        {"LeftShoulder", "RightShoulder", "Spine1", "Spine1", {-0.03f, 1.55f, 0}, LArm, RArm},
        {"LeftShoulderAdjust",
         "RightShoulderAdjust",
         "LeftShoulder",
         "RightShoulder",
         {-0.1f, 1.55f, 0},
         LArm,
         RArm},
        {"LeftArm", "RightArm", "LeftShoulder", "RightShoulder", {-0.18f, 1.55f, 0}, LArm, RArm},
        {"LeftArmAdjust", "RightArmAdjust", "LeftArm", "RightArm", {-0.18f, 1.55f, 0}, LArm, RArm},
        {"LeftForeArm", "RightForeArm", "LeftArm", "RightArm", {-0.46f, 1.55f, 0}, LArm, RArm},
        {"LeftForeArmAdjust",
         "RightForeArmAdjust",
         "LeftForeArm",
         "RightForeArm",
         {-0.46f, 1.55f, 0},
         LArm,
         RArm},
        {"LeftForeArmTwist",
         "RightForeArmTwist",
         "LeftForeArm",
         "RightForeArm",
         {-0.6f, 1.55f, 0},
         LArm,
         RArm},
        {"LeftForeArmTwistAdjust",
         "RightForeArmTwistAdjust",
         "LeftForeArmTwist",
         "RightForeArmTwist",
         {-0.6f, 1.55f, 0},
         LArm,
         RArm},
        {"LeftHand", "RightHand", "LeftForeArm", "RightForeArm", {-0.72f, 1.55f, 0}, LArm, RArm},
        {"LeftGluteus", "RightGluteus", "Hips", "Hips", {-0.08f, 1.0f, -0.07f}, Fwd, Fwd},
        {"GluteusAdjust_L", "GluteusAdjust_R", "Hips", "Hips", {-0.08f, 1.02f, -0.06f}, Fwd, Fwd},
        {"LeftUpLeg", "RightUpLeg", "Hips", "Hips", {-0.1f, 1.0f, 0}, Down, Down},
        {"LeftUpLegAdjust", "RightUpLegAdjust", "LeftUpLeg", "RightUpLeg", {-0.1f, 1.0f, 0}, Down, Down},
        {"LeftLeg", "RightLeg", "LeftUpLeg", "RightUpLeg", {-0.1f, 0.55f, 0}, Down, Down},
        {"LeftLegAdjust", "RightLegAdjust", "LeftLeg", "RightLeg", {-0.1f, 0.55f, 0}, Down, Down},
        {"LeftFoot", "RightFoot", "LeftLeg", "RightLeg", {-0.1f, 0.08f, 0}, Down, Down},
        {"LeftToeBase", "RightToeBase", "LeftFoot", "RightFoot", {-0.1f, 0.02f, 0.12f}, Down, Down},
    };
    for (const Pair& p : pairs) {
        b.push_back({p.left, p.parentL, p.leftWorld, p.fl});
        b.push_back({p.right, p.parentR, {-p.leftWorld.x, p.leftWorld.y, p.leftWorld.z}, p.fr});
    }
    // Parents first.
    std::vector<Bone> ordered;
    // The empty name counts as placed, which lets the root in. Each sweep then adds the bones
    // whose parent is already placed, and a bone listed ahead of its parent waits for a later
    // sweep. The loop ends only if every parent is in the list, names are unique and no bone is
    // its own ancestor.
    std::set<std::string> placed{""};
    while (ordered.size() < b.size())
        for (const Bone& bone : b)
            if (!placed.count(bone.name) && placed.count(bone.parent)) {
                ordered.push_back(bone);
                placed.insert(bone.name);
            }
    return ordered;
}

// Extra bones are appended in the order given and are not sorted. Each one's parent must be a rig
// bone or an earlier extra, as the lookup by name throws for a parent not yet indexed.
RigPose rigPose(const std::vector<Bone>& extra) {
    RigPose p;
    p.bones = rigBones();
    p.bones.insert(p.bones.end(), extra.begin(), extra.end());
    for (size_t i = 0; i < p.bones.size(); ++i) {
        // This reference and `parent` below stay valid because the bone list is complete before
        // the loop starts.
        const Bone& b = p.bones[i];
        p.index[b.name] = i;
        const Quaternion worldRot = frameRotation(b.frame);
        Vector3 lp = b.world;
        Quaternion lr = worldRot;
        if (!b.parent.empty()) {
            const Bone& parent = p.bones[p.index.at(b.parent)];
            const Quaternion inv = Quaternion::inverse(frameRotation(parent.frame));
            // The offset is expressed in the parent's axes. LeftForeArm lies 0.28 toward -x from
            // LeftArm, and RightForeArm 0.28 toward +x from RightArm; as x runs outward in both
            // arm frames, each gets the local position (0.28, 0, 0).
            lp = inv * (b.world - parent.world);
            // A bone with its parent's frame gets the identity rotation here. Both terms come
            // straight from the table instead of being accumulated along the chain, so rounding
            // does not build up toward the hands and feet.
            lr = (inv * worldRot).normalized();
        }
        p.localPos.push_back(lp);
        p.localRot.push_back(lr);
        p.world.push_back(Matrix4x4::trs(b.world, worldRot, Vector3::one()));
    }
    return p;
}
// Throws on an unknown name instead of returning a marker value, so callers can use the result as
// an index without checking it.
size_t RigPose::boneIndex(const std::string& name) const {
    auto it = index.find(name);
    if (it == index.end()) throw std::runtime_error("unknown bone " + name);
    return it->second;
}

} // namespace assetgen
