#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace avatar {

/// The spring constants of one jiggling bone.
struct JiggleSpringSettings {
    float stiffness = 0.15f;
    float mass = 0.9f;
    float damping = 0.15f;
    float gravity = 0.75f;
    bool squashAndStretch = true;
    float sideStretch = 0.15f;
    float frontStretch = 0.2f;
};

/// The moving state of one jiggling bone: a dynamic point that chases a target ahead of it.
struct JiggleMotion {
    engine::Vector3 force;
    engine::Vector3 acceleration;
    engine::Vector3 velocity;
    engine::Vector3 dynamicPosition;
};

/// The axes of one jiggling bone, all in the bone's own space.
struct JiggleAxes {
    engine::Vector3 boneAxis{0, 0, 1};
    engine::Vector3 upDirection{-1, 0, 0};
    /// Euler angles in degrees turned in the bone's axes after the look rotation; none when null.
    const engine::Vector3* extraRotation = nullptr;
};

/// The point `targetDistance` ahead of the bone along its axis, with its present rotation.
engine::Vector3 JiggleTargetPoint(const engine::Transform& bone, engine::Vector3 boneAxis,
                                  float targetDistance);

/// One frame of the spring (no frame time enters: the motion is per rendered frame). The bone's
/// rotation is first cleared to its parent's axes, so the target follows the body; the bone then
/// looks at the dynamic point and, with squash-and-stretch, is scaled by the lag times
/// `scaleFactor`. Returns the target point.
engine::Vector3 StepJiggle(engine::Transform& bone, const JiggleAxes& axes, float targetDistance,
                           const JiggleSpringSettings& s, float scaleFactor, JiggleMotion& m);

} // namespace avatar
