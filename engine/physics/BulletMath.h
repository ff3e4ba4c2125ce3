#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine {

// Conversions between the engine's value types and the physics library's. Both use the same
// quaternion algebra, so the engine's left-handed frame maps over component by component.
inline btVector3 toBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(Vector3 position, Quaternion rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

} // namespace engine
