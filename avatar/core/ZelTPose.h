#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace avatar {

/// The base pose of a race's rig and its map from humanoid bone names to rig bone names.
struct ZelTPose {
    /// One rig bone in its base pose, relative to its parent.
    struct BoneInfo {
        std::string name;
        /// The parent bone's name; empty for the bone directly under "Root".
        std::string parent;
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale = engine::Vector3::one();
    };
    /// One humanoid bone ("Head", "LeftUpperArm") and the rig bone that plays it.
    struct HumanInfo {
        std::string boneName;
        std::string humanName;
    };

    std::string name;
    /// Parents come before their children.
    std::vector<BoneInfo> boneInfo;
    std::vector<HumanInfo> humanInfo;

    /// The rig bone mapped to a humanoid bone name, or the empty text.
    std::string BoneNameFromHumanName(const std::string& humanName) const;
    const BoneInfo* FindBone(const std::string& boneName) const;
};

using ZelTPosePtr = std::shared_ptr<ZelTPose>;

} // namespace avatar
