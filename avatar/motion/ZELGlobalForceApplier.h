#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class RigidBody;
}

namespace avatar {

/// Pushes a rigid body against the movement of a tracked transform, so that dangling parts react
/// to the character's motion. The force depends on the movement per rendered frame.
class ZELGlobalForceApplier : public engine::Behaviour {
public:
    float MinGlobalForce = 0.1f;
    float MaxGlobalForce = 1.0f;
    float ForceMultiplier = 100.0f;
    bool ApplyGlobalForces = true;
    engine::Handle<engine::Transform> MovementTracker;
    engine::Handle<engine::RigidBody> AttachedRigidBody;
    engine::Vector3 parentPosLastFrame;

    void onFrame() override;

private:
    bool warned_ = false;
};

} // namespace avatar
