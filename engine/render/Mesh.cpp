/*
 * Computes a mesh's bounds, normals and tangents from its own arrays and checks that those arrays
 * agree. The normal and tangent passes index vertices through triangles unchecked, so data from
 * outside has to go through validate first. markModified refreshes the bounds and takes a new
 * version from a counter shared by all meshes.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Object.h"

#include <atomic>
#include <cmath>

namespace engine {

std::uint64_t nextContentVersion() {
    // Atomic, so calls from several threads get different numbers; the first is 1.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::min(lo, v);
        hi = Vector3::max(hi, v);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    // Leftover indices that do not fill a triangle are skipped.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3 a = vertices[triangles[t]], b = vertices[triangles[t + 1]],
                      c = vertices[triangles[t + 2]];
        // In the left-handed world this cross product of a clockwise triangle faces the viewer.
        Vector3 n = Vector3::cross(b - a, c - a);
        // n is left unnormalised: its length is twice the triangle's area, so larger triangles
        // pull a shared vertex's normal harder.
        for (int k = 0; k < 3; ++k)
            normals[triangles[t + static_cast<size_t>(k)]] += n;
    }
    for (Vector3& n : normals)
        n = n.normalized();
}

void Mesh::recalculateTangents() {
    const size_t n = vertices.size();
    if (normals.size() != n) recalculateNormals();
    std::vector<Vector3> alongU(n), alongV(n);
    // Without one uv per vertex the sums stay zero, and every tangent comes from the fallback
    // below.
    if (uv.size() == n) {
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const std::uint32_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
            const Vector3 e1 = vertices[i1] - vertices[i0], e2 = vertices[i2] - vertices[i0];
            const Vector2 d1 = uv[i1] - uv[i0], d2 = uv[i2] - uv[i0];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // The triangle covers almost no area in texture space, so it gives no usable
            // direction.
            if (std::abs(det) < 1e-12f) continue;
            // Weighted by the triangle's size in texture space through the unnormalised sums.
            const float r = det > 0.0f ? 1.0f : -1.0f;
            // Solves the two edges for the directions in which u and v grow, keeping only the sign
            // of the determinant. For e1 = (1,0,0), e2 = (0,1,0), d1 = (-1,0), d2 = (0,1), det is
            // -1, u becomes (-1,0,0) and v (0,1,0).
            const Vector3 u = (e1 * d2.y - e2 * d1.y) * r, v = (e2 * d1.x - e1 * d2.x) * r;
            for (std::uint32_t i : {i0, i1, i2}) {
                alongU[i] += u;
                alongV[i] += v;
            }
        }
    }
    tangents.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 nrm = normals[i];
        // Removes the part along the normal, leaving a tangent at right angles to it.
        Vector3 t = alongU[i] - nrm * Vector3::dot(nrm, alongU[i]);
        if (t.sqrMagnitude() < 1e-12f) {
            // No texture detail here: any direction at right angles to the normal.
            t = Vector3::cross(nrm, std::abs(nrm.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0});
        }
        t = t.normalized();
        // w records whether cross(t, nrm) points along growing v or against it, as on mirrored
        // texture; a tie gives 1.
        const float w = Vector3::dot(Vector3::cross(t, nrm), alongV[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = {t, w};
    }
}

void Mesh::markModified() {
    recalculateBounds();
    version_ = nextContentVersion();
}

void Mesh::validate() const {
    const size_t n = vertices.size();
    auto check = [&](size_t count, const char* what) {
        // An empty array counts as absent and passes.
        if (count != 0 && count != n)
            throw EngineError("mesh '" + name + "': " + std::to_string(count) + " " + what + " for " +
                              std::to_string(n) + " vertices");
    };
    check(normals.size(), "normals");
    check(uv.size(), "texture coordinates");
    check(colors.size(), "colours");
    check(tangents.size(), "tangents");
    check(boneWeights.size(), "bone weights");
    if (triangles.size() % 3 != 0)
        throw EngineError("mesh '" + name + "': index count is not a multiple of 3");
    for (std::uint32_t i : triangles)
        if (i >= n) throw EngineError("mesh '" + name + "': index " + std::to_string(i) + " out of range");
    // All bone slots are checked, even those with weight 0, so bone weights without bind poses are
    // refused.
    for (const BoneWeight& w : boneWeights)
        for (int b : w.boneIndex)
            if (b < 0 || static_cast<size_t>(b) >= bindposes.size())
                throw EngineError("mesh '" + name + "': bone index " + std::to_string(b) + " out of range");
}

} // namespace engine
