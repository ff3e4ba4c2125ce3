/*
 * Supplies the 3D vector arithmetic that the rotation, matrix and collider code builds on. Values
 * are passed and returned by copy, and the compound operators are written in terms of the plain
 * ones. Operations that divide by a length test for tiny or zero vectors first and return a
 * defined result, so callers can test for zero instead of NaN.
 */
#pragma once

#include "engine/math/Mathf.h"

namespace engine {

/// A 3D point or direction in the left-handed world: +x right, +y up, +z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Compares components exactly, with no tolerance.
    constexpr bool operator==(const Vector3&) const = default;
    // The index is not range-checked: anything other than 0 or 1 selects z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Enough for comparing lengths or testing for zero, without the square root.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; zero for (near) zero vectors.
    Vector3 normalized() const {
        // Vectors of length 1e-5 or less become exactly zero, which callers such as
        // Quaternion::angleAxis rely on to detect a missing direction.
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }

    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the arguments negates the result. cross(right, up) is forward,
    // and cross(up, forward) is right.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    /// Interpolates points with t clamped to [0, 1].
    static Vector3 lerp(Vector3 a, Vector3 b, float t) { return lerpUnclamped(a, b, Mathf::clamp01(t)); }
    // A t outside [0, 1] extrapolates beyond a or b.
    static constexpr Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Returning the target itself prevents overshoot and rounding residue: from 0 towards 10
        // with maxDelta 3 gives 3, then 6, 9 and 10. The m == 0 test keeps a negative maxDelta
        // from dividing by zero.
        return (m <= maxDelta || m == 0.0f) ? target : current + d / m * maxDelta;
    }
    // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
    // 3, 0).
    static Vector3 min(Vector3 a, Vector3 b) {
        return {Mathf::min(a.x, b.x), Mathf::min(a.y, b.y), Mathf::min(a.z, b.z)};
    }
    static Vector3 max(Vector3 a, Vector3 b) {
        return {Mathf::max(a.x, b.x), Mathf::max(a.y, b.y), Mathf::max(a.z, b.z)};
    }
    static Vector3 project(Vector3 v, Vector3 onNormal) {
        float s = onNormal.sqrMagnitude();
        // Dividing by the squared length means onNormal need not be unit length. Projecting (3, 4,
        // 0) on (2, 0, 0) scales it by 6 / 4, giving (3, 0, 0).
        return s < 1e-12f ? zero() : onNormal * (dot(v, onNormal) / s);
    }
    // Keeps what project() removes: (3, 4, 0) with normal (2, 0, 0) leaves (0, 4, 0). A near-zero
    // normal leaves v unchanged.
    static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal) { return v - project(v, planeNormal); }
    /// Unsigned angle between two directions, in degrees.
    static float angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        // An angle with a zero vector is undefined, so it is reported as 0.
        if (d < 1e-15f) return 0.0f;
        // Rounding can take the cosine slightly past ±1, where acos gives NaN.
        return std::acos(Mathf::clamp(dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    static Vector3 clampMagnitude(Vector3 v, float maxLength) {
        float m = v.magnitude();
        // Direction is kept: (6, 8, 0) limited to 5 becomes (3, 4, 0).
        return m > maxLength ? v / m * maxLength : v;
    }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

} // namespace engine
