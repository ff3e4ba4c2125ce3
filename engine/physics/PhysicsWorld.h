#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"

#include <functional>
#include <memory>
#include <vector>

class btCollisionObject;
class btConvexShape;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Engine;
class RigidBody;
class SceneObject;

/// The physics simulation of one engine. Each fixed step it moves the library's objects to
/// their transforms, steps the simulation by exactly that step, writes dynamic bodies back to
/// their transforms and then calls onTriggerContact for every pair that began to overlap.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr Vector3 DefaultGravity{0.0f, -9.81f, 0.0f};

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void fixedStep(float dt) override;

    /// Units per second squared, applied to bodies that use gravity.
    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 g);

    /// See Physics::raycast; `ignore` leaves one library object out (a mover's own capsule).
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Physics::Infinity,
                 int layerMask = Physics::DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                 const btCollisionObject* ignore = nullptr);
    bool linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = Physics::DefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                  const btCollisionObject* ignore = nullptr);

    /// The first solid collider that `shape`, at `rotation`, meets on its way from `from` to `to`,
    /// leaving out `ignore` and colliders whose layers do not collide with `layer`. Triggers are
    /// never hit. hit.distance is the distance travelled before the touch.
    bool shapeCast(const btConvexShape& shape, Vector3 from, Vector3 to, Quaternion rotation, int layer,
                   const btCollisionObject* ignore, RaycastHit& hit) const;
    /// Every solid collider overlapping `shape` at the pose: the collider and how far (and in which
    /// direction) to move the shape out of it.
    struct Penetration {
        Collider* collider;
        Vector3 normal;
        float depth;
    };
    std::vector<Penetration> overlaps(btConvexShape& shape, Vector3 position, Quaternion rotation, int layer,
                                      const btCollisionObject* ignore) const;

    /// Moves the library's objects to their transforms now, so that queries see where code has
    /// put things since the last step (queries and the character mover call it themselves).
    void syncTransforms();
    /// Rebuilds the library objects of one scene object from its current colliders and body.
    void refresh(SceneObject& object);
    btDiscreteDynamicsWorld& bulletWorld() const;

private:
    friend class Collider;
    friend class RigidBody;
    struct Impl;
    void removeObjectsOf(SceneObject& object);
    void syncToLibrary();
    void writeBack();
    void dispatchTriggerContacts();
    void dropForbiddenContacts();

    Engine& engine_;
    Vector3 gravity_ = DefaultGravity;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
