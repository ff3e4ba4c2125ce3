#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>

class btCompoundShape;
class btRigidBody;

namespace engine {

class PhysicsWorld;

/// How addForce and addTorque treat their vector.
enum class ForceMode {
    Force,          ///< newtons, applied over the next physics step (uses the mass)
    Acceleration,   ///< units per second squared over the next step (ignores the mass)
    Impulse,        ///< an instant change of momentum (uses the mass)
    VelocityChange, ///< an instant change of velocity (ignores the mass)
};

/// Makes its object a body of the physics simulation. A dynamic body is moved by the simulation
/// and writes its pose back to the transform after each step; a kinematic body is moved by its
/// transform and pushes dynamic bodies but is not pushed. Its shape is the colliders (not
/// triggers) on the same object; without any it still moves, but touches nothing.
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    /// Kilograms; values at or below zero are refused.
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Linear damping per second: each step divides the velocity by (1 + drag × dt).
    float drag() const { return drag_; }
    void setDrag(float d);
    /// Angular damping per second, the same way as drag.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    /// Keeps the simulation from turning the body.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);

    /// World velocity, units per second.
    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    /// World angular velocity, radians per second about the vector's axis.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);

    /// Adds a force at the body's origin; kinematic bodies ignore forces.
    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a torque (world axes); kinematic bodies ignore torques.
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool active) override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world() const;
    /// Asks the world to rebuild this object's library objects after a setting changed.
    void settingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool participating_ = false;
    /// Kept while the body is outside a world (inactive, being rebuilt).
    Vector3 velocity_;
    Vector3 angularVelocity_;
    std::unique_ptr<btCompoundShape> shape_;
    std::unique_ptr<btRigidBody> body_;
    /// The pose last written to the transform, to tell when code moved the object.
    Vector3 writtenPosition_;
    Quaternion writtenRotation_;
    Vector3 builtScale_;
    int builtLayer_ = 0;
};

} // namespace engine
