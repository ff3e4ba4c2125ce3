#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along a local axis: a cylinder with half-sphere caps.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    /// Total length including both caps; below 2 × radius the capsule is a sphere.
    float height() const { return height_; }
    void setHeight(float h);
    /// The local axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int axis);

    /// A capsule shape of total height `height` along `axis`, scaled.
    static std::unique_ptr<btCollisionShape> makeCapsule(float radius, float height, int axis, Vector3 scale);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
