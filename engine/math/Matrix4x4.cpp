/*
 * Builds transform and projection matrices and applies them to points and directions. Storage is
 * column-major like glm::mat4, so matrix products, inverses, transposes and projections are handed
 * to glm and copied back, while vector transforms are written out by hand. In a product the
 * right-hand matrix acts first, and translation sits in m[3].
 */
#include "engine/math/Matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include <cstring>

namespace engine {

namespace {

// glm::mat4 also holds 16 consecutive floats indexed [column][row], so a raw copy needs no
// transpose. Changing the layout of m would break both this and fromGlm.
glm::mat4 toGlm(const Matrix4x4& a) {
    glm::mat4 r;
    std::memcpy(&r[0][0], a.data(), sizeof(float) * 16);
    return r;
}

Matrix4x4 fromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    std::memcpy(&r.m[0][0], &g[0][0], sizeof(float) * 16);
    return r;
}

} // namespace

Matrix4x4 Matrix4x4::trs(Vector3 p, Quaternion q, Vector3 s) {
    // Each column is where one scaled axis ends up, so scale acts before rotation. With scale (2,
    // 1, 1), no rotation and position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
    Vector3 r = q * Vector3(s.x, 0, 0), u = q * Vector3(0, s.y, 0), f = q * Vector3(0, 0, s.z);
    Matrix4x4 out;
    out.m[0][0] = r.x, out.m[0][1] = r.y, out.m[0][2] = r.z, out.m[0][3] = 0;
    out.m[1][0] = u.x, out.m[1][1] = u.y, out.m[1][2] = u.z, out.m[1][3] = 0;
    out.m[2][0] = f.x, out.m[2][1] = f.y, out.m[2][2] = f.z, out.m[2][3] = 0;
    out.m[3][0] = p.x, out.m[3][1] = p.y, out.m[3][2] = p.z, out.m[3][3] = 1;
    return out;
}

Matrix4x4 Matrix4x4::perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    return fromGlm(glm::perspectiveLH_NO(glm::radians(fovYDeg), aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::orthographic(float halfHeight, float aspect, float zNear, float zFar) {
    // A halfHeight of 5 with aspect 2 gives a view 20 units wide and 10 high.
    float hw = halfHeight * aspect;
    return fromGlm(glm::orthoLH_NO(-hw, hw, -halfHeight, halfHeight, zNear, zFar));
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    return fromGlm(toGlm(*this) * toGlm(o));
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    Vector4 r;
    r.x = m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w;
    r.y = m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w;
    r.z = m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w;
    r.w = m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w;
    return r;
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // When w is 0 the coordinates are returned undivided instead of dividing by zero.
    float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::multiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
    // The determinant must not be 0; a trs() matrix with a zero scale on one axis has no inverse.
    return fromGlm(glm::inverse(toGlm(*this)));
}

Matrix4x4 Matrix4x4::transpose() const {
    return fromGlm(glm::transpose(toGlm(*this)));
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    return std::memcmp(m, o.m, sizeof m) == 0;
}

} // namespace engine
