/*
 * Builds, combines and interpolates rotations held as quaternions, and converts them to and from
 * angles, axes and directions. The work assumes unit length, so results that may drift from it
 * pass through normalized(). Since q and -q are the same rotation, the interpolations flip one
 * input when the dot product is negative. Degenerate input, such as a zero axis or direction,
 * gives the identity instead of NaN.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

// fmod keeps the sign of its input, so negative results are shifted up a turn: -30 becomes 330,
// and 750 becomes 30.
float wrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // fmod of a tiny negative number can round up to 360 itself.
    return r >= 360.0f ? 0.0f : r;
}

// The axes must be unit length, mutually perpendicular and satisfy cross(r, u) = f, or the matrix
// is no rotation.
Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns of the rotation matrix are the rotated right, up and forward axes.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // For a rotation the trace is 4w² - 1. The branches solve for a component that is large enough
    // first, so the divisor s stays at about 2 or more.
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        // A half turn about y has diagonal (-1, 1, -1), so s = 4 and the result is (0, 1, 0, 0).
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

} // namespace

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz.
    return angleAxis(yDeg, Vector3::up()) * angleAxis(xDeg, Vector3::right()) *
           angleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::angleAxis(float angleDeg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    // Quaternions store half the angle: 90 degrees about up gives roughly (0, 0.707, 0, 0.707).
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Forward parallel to up: any right axis perpendicular to forward will do.
        r = Vector3::cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
        // The second cross product leaves the helper axis with its part along f removed. For f =
        // up this makes r = (1, 0, 0).
        r = Vector3::cross(f, r);
    }
    r = r.normalized();
    // Up is rebuilt from f and r, so the caller's `up` need be neither unit length nor
    // perpendicular to forward.
    Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // For opposite directions the cross product vanishes and gives no axis, so a half turn about
    // any perpendicular one is used. The second candidate covers `from` lying along x.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    // With h half the angle, the cross product has length 2 sin h cos h and 1 + d is 2 cos² h, so
    // normalising leaves the half-angle form without trigonometry. A zero input gives d = 0 and c
    // = 0, hence the identity.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as one rotation, and the cap keeps rounding from pushing
    // acos out of its domain. Angles below about 0.16 degrees come back as exactly 0.
    float d = std::fmin(std::fabs(dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::clamp01(t);
    if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    return slerpUnclamped(a, b, Mathf::clamp01(t));
}

Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(theta) tiny, so a straight blend replaces the division by
    // it.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    // At theta = 60 degrees and t = 0.5 both weights are about 0.577. A t outside [0, 1] continues
    // along the same arc.
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float a = angle(from, to);
    // Also guards the division below. With 90 degrees to go and a limit of 30, t is 1/3; a
    // negative limit turns away from `to`.
    if (a == 0.0f) return to;
    return slerpUnclamped(from, to, Mathf::min(1.0f, maxDegreesDelta / a));
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(dot(*this, *this));
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::eulerAngles() const {
    // Matrix of R = Ry * Rx * Rz; read back x from m12, y from (m02, m22), z from (m10, m11).
    Quaternion q = normalized();
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    // -m12 is sin x; rounding can carry it just past 1, where asin gives NaN.
    float sx = Mathf::clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    // Close to 90 degrees cos x nears 0, and with it both arguments of each atan2 here. The cutoff
    // takes effect within about 0.26 degrees of vertical.
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: z and y turn about the same axis; put it all into y.
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        ex = sx > 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        // With z taken as 0, the matrix has m00 = cos y and m20 = -sin y.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {wrapDegrees(ex * Mathf::Rad2Deg), wrapDegrees(ey * Mathf::Rad2Deg),
            wrapDegrees(ez * Mathf::Rad2Deg)};
}

} // namespace engine
