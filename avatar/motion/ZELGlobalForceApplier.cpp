/*
 * Turns the movement of a tracked transform into an opposite push on a rigid body. Each frame
 * compares the tracker's position with parentPosLastFrame, drops forces that are too weak and caps
 * strong ones.
 */
#include "avatar/motion/ZELGlobalForceApplier.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ZELGlobalForceApplier>("ZELGlobalForceApplier")
                     .field("MinGlobalForce", &ZELGlobalForceApplier::MinGlobalForce)
                     .field("MaxGlobalForce", &ZELGlobalForceApplier::MaxGlobalForce)
                     .field("ForceMultiplier", &ZELGlobalForceApplier::ForceMultiplier)
                     .field("ApplyGlobalForces", &ZELGlobalForceApplier::ApplyGlobalForces)
                     .field("MovementTracker", &ZELGlobalForceApplier::MovementTracker)
                     .field("AttachedRigidBody", &ZELGlobalForceApplier::AttachedRigidBody)
                     .field("parentPosLastFrame", &ZELGlobalForceApplier::parentPosLastFrame);
}

void ZELGlobalForceApplier::onFrame() {
    engine::Transform* tracker = MovementTracker.get();
    if (!tracker || !ApplyGlobalForces) return;
    const engine::Vector3 position = tracker->position();
    // With the defaults, a move of 0.005 gives a force of 0.5, which is applied as it is; 0.02
    // gives 2, capped to 1; 0.0005 gives 0.05, which is dropped.
    const engine::Vector3 force = (parentPosLastFrame - position) * ForceMultiplier;
    if (force.magnitude() > MinGlobalForce) {
        if (engine::RigidBody* body = AttachedRigidBody.get())
            body->addForce(engine::Vector3::clampMagnitude(force, MaxGlobalForce));
        else if (!warned_) {
            // Once: the force is due every frame the tracker moves.
            engine().log().warning(sceneObject().name + ": ZELGlobalForceApplier has no rigid body to push");
            warned_ = true;
        }
    }
    // Stored even when no push was made, so small dropped movements do not add up to a later one.
    parentPosLastFrame = position;
}

} // namespace avatar
