#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

#include <array>

namespace engine {

/// The six planes of a view volume, normals pointing inwards (n·p + d >= 0 inside).
struct Frustum {
    struct Plane {
        Vector3 normal;
        float d = 0.0f;
    };
    std::array<Plane, 6> planes;

    /// The volume that a view-projection matrix maps into GL clip space.
    static Frustum fromMatrix(const Matrix4x4& viewProjection);
    /// True when the box is at least partly inside.
    bool intersects(const Bounds& b) const;
    bool contains(Vector3 p) const;
};

} // namespace engine
