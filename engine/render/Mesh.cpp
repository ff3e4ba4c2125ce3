/*
 * Derives bounds and normals from a mesh's arrays, checks that the arrays agree, and numbers their
 * contents. The arrays are public and nothing here notices an edit, so the caller edits first and
 * then calls markModified. recalculateNormals neither takes a new version nor checks indices, so
 * they must be in range before it runs.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Object.h"

#include <atomic>

namespace engine {

// Counts from 1, so 0 is not handed out at the start; the atomic keeps two threads from getting
// the same number.
std::uint64_t nextContentVersion() {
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
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3 a = vertices[triangles[t]], b = vertices[triangles[t + 1]],
                      c = vertices[triangles[t + 2]];
        // In the left-handed world this cross product of a clockwise triangle faces the viewer.
        Vector3 n = Vector3::cross(b - a, c - a);
        // The cross product is added at full length, which is twice the triangle's area, so large
        // triangles pull a shared vertex's normal more than small ones.
        for (int k = 0; k < 3; ++k)
            normals[triangles[t + static_cast<size_t>(k)]] += n;
    }
    for (Vector3& n : normals)
        n = n.normalized();
}

void Mesh::markModified() {
    recalculateBounds();
    version_ = nextContentVersion();
}

void Mesh::validate() const {
    const size_t n = vertices.size();
    // An empty array passes, because each of these attributes is optional; a partly filled one
    // does not.
    auto check = [&](size_t count, const char* what) {
        if (count != 0 && count != n)
            throw EngineError("mesh '" + name + "': " + std::to_string(count) + " " + what + " for " +
                              std::to_string(n) + " vertices");
    };
    check(normals.size(), "normals");
    check(uv.size(), "texture coordinates");
    check(colors.size(), "colours");
    check(boneWeights.size(), "bone weights");
    if (triangles.size() % 3 != 0)
        throw EngineError("mesh '" + name + "': index count is not a multiple of 3");
    for (std::uint32_t i : triangles)
        if (i >= n) throw EngineError("mesh '" + name + "': index " + std::to_string(i) + " out of range");
    // All four indices are checked whatever their weight, so unused slots left at 0 still need at
    // least one bind pose.
    for (const BoneWeight& w : boneWeights)
        for (int b : w.boneIndex)
            if (b < 0 || static_cast<size_t>(b) >= bindposes.size())
                throw EngineError("mesh '" + name + "': bone index " + std::to_string(b) + " out of range");
}

} // namespace engine
