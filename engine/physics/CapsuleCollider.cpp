/*
 * Registers the capsule collider's properties by name and turns radius, height, axis and scale
 * into a Bullet capsule. The setters store the value before calling shapeChanged(). The shape
 * building is static, so CharacterController shares it.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentRegistry.h"

#include <btBulletCollisionCommon.h>

namespace engine {

static const auto reg =
    ComponentType<CapsuleCollider>("CapsuleCollider")
        .property<Vector3>("center", &CapsuleCollider::center, &CapsuleCollider::setCenter)
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection)
        .property<bool>("isTrigger", &CapsuleCollider::isTrigger, &CapsuleCollider::setIsTrigger);

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // Checked before anything is stored, so a rejected axis leaves the collider as it was;
    // makeCapsule also uses the value as an index.
    if (axis < 0 || axis > 2)
        throw std::invalid_argument("a capsule's direction is 0 (x), 1 (y) or 2 (z), not " +
                                    std::to_string(axis));
    direction_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeCapsule(float radius, float height, int axis,
                                                               Vector3 scale) {
    const float along = scale[axis];
    // A capsule's cross-section must stay round, so the larger of the two sideways scales applies.
    // For axis 1 these are z and x.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // Radius 0.5 and height 2 at scale 1 leave a straight part of 1; at a y scale of 0.25 it would
    // be -0.5, so it becomes 0 and a sphere remains.
    const float r = std::max(radius * across, 1e-4f);
    // The library measures the straight part only.
    const float straight = std::max(height * along - 2.0f * r, 0.0f);
    // Bullet's plain btCapsuleShape runs along y.
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
        return std::make_unique<btCapsuleShape>(r, straight);
    }
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vector3 scale) const {
    return makeCapsule(radius_, height_, direction_, scale);
}

} // namespace engine
