#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
