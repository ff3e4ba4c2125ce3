/*
 * Does box arithmetic on a centre and half-sizes. Corners are derived when needed; growing the box
 * takes the outermost corners and rebuilds centre and extents from them.
 */
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

/// An axis-aligned box given by its centre and its half-size along each axis.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 extents_) : center(center_), extents(extents_) {}
    // Corners 2 and 6 on an axis give centre 4 and extent 2; lo must not exceed hi, or the extent
    // turns negative.
    static Bounds fromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    constexpr bool operator==(const Bounds&) const = default;

    /// Grows the box to hold `p`.
    void encapsulate(Vector3 p) { *this = fromMinMax(Vector3::min(min(), p), Vector3::max(max(), p)); }
    void encapsulate(const Bounds& b) {
        *this = fromMinMax(Vector3::min(min(), b.min()), Vector3::max(max(), b.max()));
    }
    bool contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        // Points on a face count as inside.
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool intersects(const Bounds& b) const {
        Vector3 d = center - b.center;
        // Boxes that merely touch count as intersecting.
        return std::abs(d.x) <= extents.x + b.extents.x && std::abs(d.y) <= extents.y + b.extents.y &&
               std::abs(d.z) <= extents.z + b.extents.z;
    }
    /// The axis-aligned box around this box carried through an affine matrix.
    Bounds transformed(const Matrix4x4& m) const {
        Vector3 c = m.multiplyPoint3x4(center);
        Vector3 e;
        // Absolute values give the furthest reach of the eight corners: half-sizes of 0.5 turned
        // 45 degrees about z become about 0.707 in x and y.
        for (int row = 0; row < 3; ++row)
            e[row] = std::abs(m.get(row, 0)) * extents.x + std::abs(m.get(row, 1)) * extents.y +
                     std::abs(m.get(row, 2)) * extents.z;
        return {c, e};
    }
};

} // namespace engine
