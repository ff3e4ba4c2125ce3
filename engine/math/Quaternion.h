#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// A rotation. Euler angles are degrees applied about z, then x, then y.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// Rotation by Euler angles in degrees: first about z, then about x, then about y.
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
    /// Rotation of angleDeg degrees about axis (need not be unit length).
    static Quaternion angleAxis(float angleDeg, Vector3 axis);
    /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    /// A zero forward gives the identity.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    /// The shortest rotation that turns direction `from` into direction `to`.
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    static Quaternion inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr float dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle between two rotations in degrees.
    static float angle(Quaternion a, Quaternion b);
    /// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    /// Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    constexpr Quaternion operator*(Quaternion r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    /// Rotates a vector.
    constexpr Vector3 operator*(Vector3 v) const {
        // v + 2w(q x v) + 2 q x (q x v), with q the vector part.
        Vector3 q{x, y, z};
        Vector3 t = Vector3::cross(q, v) * 2.0f;
        return v + t * w + Vector3::cross(q, t);
    }
    /// Equal when both describe (almost) the same rotation.
    bool operator==(const Quaternion& o) const { return dot(*this, o) > 1.0f - 1e-6f; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

} // namespace engine
