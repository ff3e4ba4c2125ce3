#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// A half-line from `origin` along `direction` (kept unit length by the constructor).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
    /// The point `distance` units along the ray.
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
