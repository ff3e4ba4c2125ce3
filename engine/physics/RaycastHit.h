#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

/// What a ray, line or shape cast hit.
struct RaycastHit {
    Handle<Collider> collider;
    /// The hit collider's rigid body, if it belongs to one.
    Handle<RigidBody> rigidBody;
    /// World point of the hit.
    Vector3 point;
    /// World surface normal at the hit, pointing back toward the caster.
    Vector3 normal;
    /// Distance from the cast's origin to the hit, world units.
    float distance = 0.0f;

    /// The hit collider's scene object (the collider must still exist).
    SceneObject& sceneObject() const;
};

} // namespace engine
