#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// An axis-aligned box in the object's local space.
class BoxCollider : public Collider {
public:
    /// Edge lengths in local units.
    Vector3 size() const { return size_; }
    void setSize(Vector3 s);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;

private:
    Vector3 size_ = Vector3::one();
};

} // namespace engine
