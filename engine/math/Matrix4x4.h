#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace engine {

/// A 4x4 matrix, column-major (m[column][row]) as GL expects, for points written as columns.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    /// Translation * rotation * scale.
    static Matrix4x4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 translate(Vector3 t) { return trs(t, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 rotate(Quaternion q) { return trs(Vector3::zero(), q, Vector3::one()); }
    static Matrix4x4 scale(Vector3 s) { return trs(Vector3::zero(), Quaternion::identity(), s); }
    /// Left-handed perspective projection (view looks along +z) into GL clip space, z in [-1, 1].
    static Matrix4x4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
    /// Left-handed orthographic projection; halfHeight is the camera's orthographic size.
    static Matrix4x4 orthographic(float halfHeight, float aspect, float zNear, float zFar);

    float get(int row, int col) const { return m[col][row]; }
    void set(int row, int col, float v) { m[col][row] = v; }
    const float* data() const { return &m[0][0]; }
    Vector4 column(int c) const { return {m[c][0], m[c][1], m[c][2], m[c][3]}; }
    Vector4 row(int r) const { return {m[0][r], m[1][r], m[2][r], m[3][r]}; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    /// Transforms a point with the perspective divide.
    Vector3 multiplyPoint(Vector3 p) const;
    /// Transforms a point by an affine matrix (no divide).
    Vector3 multiplyPoint3x4(Vector3 p) const;
    /// Transforms a direction (ignores translation).
    Vector3 multiplyVector(Vector3 v) const;
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    bool operator==(const Matrix4x4& o) const;
};

} // namespace engine
