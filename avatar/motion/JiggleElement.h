#pragma once

#include "avatar/motion/JiggleSpring.h"
#include "engine/core/Object.h"

#include <string>

namespace avatar {

/// One driven bone of the breast and buttock behaviours: its axes, settings and motion.
struct JiggleElement {
    engine::Handle<engine::Transform> Bone;
    std::string BoneType;
    engine::Vector3 BoneAxis{0, 0, 1};
    engine::Vector3 UpDirection{-1, 0, 0};
    engine::Vector3 ExtraRotation{67, 0, -90};
    /// Stiffness, mass, damping, gravity, squash-and-stretch and the two stretches; all zero
    /// (squash-and-stretch on) until the behaviour copies its settings in.
    JiggleSpringSettings Settings{0, 0, 0, 0, true, 0, 0};
    float AnatomyScaleFactor = 1.0f;
    JiggleMotion Motion;
};

} // namespace avatar
