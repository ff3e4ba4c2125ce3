/*
 * Registers the box collider's properties by name and builds its Bullet shape from the local size
 * and the object's scale. Changing the size calls shapeChanged() after the new value is stored.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

namespace engine {

static const auto reg = ComponentType<BoxCollider>("BoxCollider")
                            .property<Vector3>("center", &BoxCollider::center, &BoxCollider::setCenter)
                            .property("size", &BoxCollider::size, &BoxCollider::setSize)
                            .property<bool>("isTrigger", &BoxCollider::isTrigger, &BoxCollider::setIsTrigger);

void BoxCollider::setSize(Vector3 s) {
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vector3 scale) const {
    // btBoxShape takes half extents: size (2, 1, 1) at scale (1, 3, 1) gives (1, 1.5, 0.5).
    const Vector3 half = Vector3::scale(size_, scale) * 0.5f;
    // The lower bound keeps a flat box from having zero thickness.
    auto shape = std::make_unique<btBoxShape>(toBt(Vector3::max(half, Vector3(1e-4f, 1e-4f, 1e-4f))));
    // The library's default margin would round the corners of thin boxes.
    shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return shape;
}

} // namespace engine
