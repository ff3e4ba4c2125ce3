#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

/// A collision shape on a scene object. Without a rigid body on the same object it is a static
/// collider that follows its transform; with one, it is part of that body's shape. A trigger
/// does not collide: it reports the colliders that begin to overlap it (onTriggerContact).
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// Centre of the shape in the object's local space (scaled with the object).
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    /// The rigid body this collider belongs to (on the same object), or nullptr.
    RigidBody* attachedRigidBody() const;

    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool active) override;

protected:
    /// The shape at world scale `scale`, centred on the origin; the centre offset is applied by
    /// the caller.
    virtual std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const = 0;
    /// Keeps its own collision object even beside a rigid body (the character mover does).
    virtual bool alwaysStandalone() const { return false; }
    /// A character mover: moved by code rather than resting, and always upright.
    virtual bool isMover() const { return false; }
    /// Rebuilds the library objects after a change of a shape setting.
    void shapeChanged();
    /// The collision object of a standalone collider (nullptr otherwise or when not in a world).
    btCollisionObject* collisionObject() const { return object_.get(); }
    PhysicsWorld* world() const;
    /// The shape as built for the object's current scale (nullptr when not in a world).
    btCollisionShape* collisionShape() const { return shape_.get(); }

private:
    friend class PhysicsWorld;
    Vector3 center_;
    bool isTrigger_ = false;
    /// Between onAttach and onDetach, and not being removed.
    bool participating_ = false;
    /// Unique for the run, so that contact pairs never confuse a new collider with a freed one.
    std::uint64_t id_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    Vector3 builtScale_;
    int builtLayer_ = 0;
};

} // namespace engine
