/*
 * Holds a body's settings and motion and passes changes on to the Bullet body when there is one.
 * Changes of mass or of the kinematic switch go through settingsChanged, which has the
 * PhysicsWorld rebuild the object's library objects. Rotation freezing and velocities are written
 * straight to body_, while drag and gravity use are only stored here. Without a body_, velocities
 * are read from and kept in the members.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <stdexcept>

namespace engine {

static const auto reg =
    ComponentType<RigidBody>("RigidBody")
        .property("mass", &RigidBody::mass, &RigidBody::setMass)
        .property("drag", &RigidBody::drag, &RigidBody::setDrag)
        .property("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag)
        .property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity)
        .property("isKinematic", &RigidBody::isKinematic, &RigidBody::setIsKinematic)
        .property("freezeRotation", &RigidBody::freezeRotation, &RigidBody::setFreezeRotation);

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

PhysicsWorld* RigidBody::world() const {
    return engine().system<PhysicsWorld>();
}

// Returns early until onAttach has set participating_, so setters called before then only store
// their values.
void RigidBody::settingsChanged() {
    if (!participating_) return;
    if (PhysicsWorld* w = world()) w->refresh(sceneObject());
}

void RigidBody::setMass(float kg) {
    // The negated comparison also refuses NaN, which `kg <= 0` would let through; addForce divides
    // by the mass.
    if (!(kg > 0.0f))
        throw std::invalid_argument("a rigid body's mass must be above 0 kg, not " + std::to_string(kg));
    mass_ = kg;
    settingsChanged();
}

void RigidBody::setDrag(float d) {
    if (d < 0.0f) throw std::invalid_argument("drag must not be negative");
    drag_ = d;
}

void RigidBody::setAngularDrag(float d) {
    if (d < 0.0f) throw std::invalid_argument("angular drag must not be negative");
    angularDrag_ = d;
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
}

void RigidBody::setIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    settingsChanged();
}

void RigidBody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (body_) {
        body_->setAngularFactor(on ? 0.0f : 1.0f);
        // A zero angular factor only cancels torques; spin the body already has would carry on, so
        // it is cleared too.
        if (on) body_->setAngularVelocity(btVector3(0, 0, 0));
    }
}

Vector3 RigidBody::velocity() const {
    return body_ ? fromBt(body_->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vector3 v) {
    if (isKinematic_) return;
    velocity_ = v;
    if (body_) body_->setLinearVelocity(toBt(v));
}

Vector3 RigidBody::angularVelocity() const {
    return body_ ? fromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vector3 w) {
    if (isKinematic_) return;
    angularVelocity_ = w;
    if (body_) body_->setAngularVelocity(toBt(w));
}

void RigidBody::addForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
    case ForceMode::Force:
        if (body_) body_->applyCentralForce(toBt(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so multiplying first cancels that: 3 units per
        // second squared on 2 kg is applied as 6 N.
        if (body_) body_->applyCentralForce(toBt(force * mass_));
        break;
    case ForceMode::Impulse:
        // An impulse of 10 on 2 kg adds 5 to the velocity. Going through setVelocity keeps the
        // change in velocity_ even without a body_.
        setVelocity(velocity() + force / mass_);
        break;
    case ForceMode::VelocityChange:
        setVelocity(velocity() + force);
        break;
    }
}

void RigidBody::addTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_ || freezeRotation_) return;
    if (!body_) {
        // Outside a world only instant changes can be kept, and without a shape there is no
        // inertia to turn an impulse into a turn.
        if (mode == ForceMode::VelocityChange) angularVelocity_ += torque;
        return;
    }
    const btMatrix3x3& invInertia = body_->getInvInertiaTensorWorld();
    switch (mode) {
    case ForceMode::Force:
        body_->applyTorque(toBt(torque));
        break;
    case ForceMode::Acceleration:
        // Bullet multiplies torque by the inverse inertia, so multiplying by the inertia first
        // leaves the requested angular acceleration.
        body_->applyTorque(invInertia.inverse() * toBt(torque));
        break;
    case ForceMode::Impulse:
        body_->applyTorqueImpulse(toBt(torque));
        break;
    case ForceMode::VelocityChange:
        body_->setAngularVelocity(body_->getAngularVelocity() + toBt(torque));
        break;
    }
}

void RigidBody::onAttach() {
    participating_ = true;
    settingsChanged();
}

void RigidBody::onDetach() {
    participating_ = false;
    // Calls refresh directly, because settingsChanged returns early now that participating_ is
    // false.
    if (PhysicsWorld* w = world()) w->refresh(sceneObject());
}

void RigidBody::onActiveChanged(bool) {
    settingsChanged();
}

} // namespace engine
