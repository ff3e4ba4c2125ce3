#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A new number from the process-wide count of content versions (meshes, textures).
std::uint64_t nextContentVersion();

/// Up to four bones that move one vertex, weights summing to 1.
struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0, 0, 0, 0};
};

/// Triangles with per-vertex positions, normals, texture coordinates, colours and, for skinned
/// meshes, bone weights and bind poses. Shared between renderers; the GPU copy follows version().
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    /// Texture coordinates, v from the bottom of the image.
    std::vector<Vector2> uv;
    /// Per vertex for normal-mapped surfaces: xyz along increasing u of `uv`, w ±1 such that
    /// cross(tangent, normal) * w runs along increasing v (up the image), the left-handed form
    /// of the usual basis, so glTF's w carries over. Empty means no normal map.
    std::vector<Vector4> tangents;
    /// Empty means white.
    std::vector<Color> colors;
    /// Three indices per triangle, clockwise seen from the front.
    std::vector<std::uint32_t> triangles;
    /// One per vertex when skinned.
    std::vector<BoneWeight> boneWeights;
    /// Inverse of each bone's world matrix in the bind pose (mesh space), one per bone.
    std::vector<Matrix4x4> bindposes;
    /// A box whose texture coordinates the renderer may work out from its size in the world
    /// (one repeat per so many units), so that stretched boxes do not stretch their texture.
    bool boxMapped = false;

    const Bounds& bounds() const { return bounds_; }
    void recalculateBounds();
    /// Smooth normals from the triangles.
    void recalculateNormals();
    /// Tangents from the triangles' texture coordinates, at right angles to the normals
    /// (which must be there); vertices without texture detail get any perpendicular.
    void recalculateTangents();
    /// Call after changing the arrays: refreshes bounds and the GPU copy.
    void markModified();
    /// Unique to these contents: every change takes a new number from a process-wide count, so a
    /// copy shares the number (and the GPU copy) of what it was copied from.
    std::uint64_t version() const { return version_; }
    /// Throws EngineError when the arrays disagree in length or an index is out of range.
    void validate() const;

private:
    Bounds bounds_;
    std::uint64_t version_ = nextContentVersion();
};

} // namespace engine
