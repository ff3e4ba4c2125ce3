#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <map>
#include <string>
#include <vector>

namespace assetgen {

/// Bone frames: each bone's local x runs along the limb, so that the converters' "length" and
/// "thickness" axes fall where a body expects them.
enum Frame { Id, Pos, Up, Fwd, Down, LArm, RArm, EyeF };

engine::Quaternion frameRotation(Frame f);

struct Bone {
    std::string name, parent;
    engine::Vector3 world;
    Frame frame;
};

/// The human rig, parents first.
std::vector<Bone> rigBones();

/// A rig in its base pose: local and world transforms of every bone.
struct RigPose {
    std::vector<Bone> bones;
    std::map<std::string, size_t> index;
    std::vector<engine::Vector3> localPos;
    std::vector<engine::Quaternion> localRot;
    std::vector<engine::Matrix4x4> world;

    size_t boneIndex(const std::string& name) const;
};

/// The rig's pose; `extra` bones (an item's own, parents first) are appended to the rig's.
RigPose rigPose(const std::vector<Bone>& extra = {});

} // namespace assetgen
