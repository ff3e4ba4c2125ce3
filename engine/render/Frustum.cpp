/*
 * Extracts six normalised planes from a view-projection matrix and tests boxes and points against
 * them, rejecting at the first plane that has the shape wholly outside.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::fromMatrix(const Matrix4x4& m) {
    // Each clip-space inequality -w <= x,y,z <= w becomes a plane built from matrix rows.
    Frustum f;
    const Vector4 r0 = m.row(0), r1 = m.row(1), r2 = m.row(2), r3 = m.row(3);
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        Vector3 n{rows[i].x, rows[i].y, rows[i].z};
        float len = n.magnitude();
        if (len < 1e-12f) len = 1.0f;
        f.planes[static_cast<size_t>(i)] = {n / len, rows[i].w / len};
    }
    return f;
}

bool Frustum::intersects(const Bounds& b) const {
    for (const Plane& p : planes) {
        float reach = std::abs(p.normal.x) * b.extents.x + std::abs(p.normal.y) * b.extents.y +
                      std::abs(p.normal.z) * b.extents.z;
        // `reach` is how far the box extends along the normal, so this tests its innermost corner.
        // A box outside near an edge of the volume can still pass, which makes the test fit for
        // culling but not exact.
        if (Vector3::dot(p.normal, b.center) + p.d + reach < 0.0f) return false;
    }
    return true;
}

bool Frustum::contains(Vector3 p) const {
    for (const Plane& pl : planes)
        if (Vector3::dot(pl.normal, p) + pl.d < 0.0f) return false;
    return true;
}

} // namespace engine
