/*
 * Registers the sphere's properties and builds its Bullet shape from the radius and scale; a new
 * radius is announced through shapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentRegistry.h"

#include <btBulletCollisionCommon.h>

namespace engine {

static const auto reg =
    ComponentType<SphereCollider>("SphereCollider")
        .property<Vector3>("center", &SphereCollider::center, &SphereCollider::setCenter)
        .property("radius", &SphereCollider::radius, &SphereCollider::setRadius)
        .property<bool>("isTrigger", &SphereCollider::isTrigger, &SphereCollider::setIsTrigger);

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vector3 scale) const {
    const float s = std::max(scale.x, std::max(scale.y, scale.z));
    // Radius 0.5 at scale (1, 3, 2) gives 1.5; the floor keeps the shape's radius above zero.
    return std::make_unique<btSphereShape>(std::max(radius_ * s, 1e-4f));
}

} // namespace engine
