/*
 * Passes changes of a collider's settings, attachment and active state to PhysicsWorld::refresh,
 * which rebuilds the library objects of the whole scene object.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <btBulletCollisionCommon.h>

#include <atomic>

namespace engine {

static std::atomic<std::uint64_t> nextColliderId{1};

Collider::Collider() : id_(nextColliderId++) {}

// The world removes the library objects in onDetach; only the shape may remain.
Collider::~Collider() = default;

PhysicsWorld* Collider::world() const {
    return engine().system<PhysicsWorld>();
}

RigidBody* Collider::attachedRigidBody() const {
    return sceneObject().getComponent<RigidBody>();
}

void Collider::setCenter(Vector3 c) {
    center_ = c;
    shapeChanged();
}

void Collider::setIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    shapeChanged();
}

void Collider::shapeChanged() {
    // Settings changed before onAttach are just stored; the refresh made on attaching picks them
    // up.
    if (!participating_) return;
    if (PhysicsWorld* w = world()) w->refresh(sceneObject());
}

void Collider::onAttach() {
    participating_ = true;
    shapeChanged();
}

void Collider::onDetach() {
    // Cleared first so that refresh leaves this collider out. shapeChanged would return early now,
    // hence the direct call.
    participating_ = false;
    if (PhysicsWorld* w = world()) w->refresh(sceneObject());
}

void Collider::onActiveChanged(bool) {
    shapeChanged();
}

} // namespace engine
