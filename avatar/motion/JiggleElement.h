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
    // The behaviour's settings, copied in by UpdateJiggleBone.
    float Stiffness = 0.0f;
    float Mass = 0.0f;
    float Damping = 0.0f;
    float Gravity = 0.0f;
    bool SquashAndStretch = true;
    float SideStretch = 0.0f;
    float FrontStretch = 0.0f;
    /// Twice the region's size DNA value.
    float AnatomyScaleFactor = 1.0f;
    // The motion state.
    engine::Vector3 Force;
    engine::Vector3 Velocity;
    engine::Vector3 Acceleration;
    engine::Vector3 DynamicPosition;

    JiggleSpringSettings Settings() const {
        return {Stiffness, Mass, Damping, Gravity, SquashAndStretch, SideStretch, FrontStretch};
    }
    void SetSettings(const JiggleSpringSettings& s) {
        Stiffness = s.stiffness;
        Mass = s.mass;
        Damping = s.damping;
        Gravity = s.gravity;
        SquashAndStretch = s.squashAndStretch;
        SideStretch = s.sideStretch;
        FrontStretch = s.frontStretch;
    }
};

} // namespace avatar
