#pragma once

#include "avatar/motion/JiggleSpring.h"
#include "engine/core/Behaviour.h"

namespace avatar {

/// A behaviour that jiggles its own scene object's transform with the shared spring step.
class JiggleBoneBase : public engine::Behaviour {
public:
    engine::Vector3 boneAxis{0, 0, 1};
    float targetDistance = 2.0f;

    void onCreated() override;

    const JiggleMotion& motion() const { return motion_; }

protected:
    /// One frame step with the given axes and settings (no size factor); returns the target.
    engine::Vector3 StepOwnBone(const JiggleAxes& axes, const JiggleSpringSettings& s);

    JiggleMotion motion_;
};

/// The jiggle bone with its debug rays: the bone axis (blue), the up direction (green), the
/// target (yellow) and the dynamic point (red).
class ZEL_JiggleBoneDiagnostic : public JiggleBoneBase {
public:
    ZEL_JiggleBoneDiagnostic() { boneAxis = engine::Vector3::zero(); }

    engine::Vector3 upDirection;
    engine::Vector3 extraRotation;
    float bStiffness = 0.3f;
    float bMass = 0.9f;
    float bDamping = 0.3f;
    float bGravity = 0.75f;
    bool SquashAndStretch = true;
    float sideStretch = 0.15f;
    float frontStretch = 0.2f;
    bool debugMode = true;

    void onAfterFrame() override;
};

/// The plain jiggle bone: fixed up hint (0, 1, 0) in its own space, no extra rotation.
class ZELJiggleBone : public JiggleBoneBase {
public:
    float bStiffness = 0.1f;
    float bMass = 0.9f;
    float bDamping = 0.6f;
    float bGravity = 0.75f;
    bool SquashAndStretch = true;
    float sideStretch = 0.25f;
    float frontStretch = 0.3f;

    void onAfterFrame() override;
};

} // namespace avatar
