#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace avatar {

/// The triangles of one level of detail of a slot, skinned to the slot's bones, up to four per
/// vertex.
struct SkinnedMeshGeometry {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    /// Per vertex (or none): xyz the tangent along increasing u, w the handedness (±1), so that
    /// cross(tangent, normal) × w points the way texture v grows, as in `engine::Mesh`.
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Vector2> uvs;
    /// Per vertex four indices into the slot's `boneNames` and their weights (summing to 1).
    std::vector<std::array<std::uint16_t, 4>> joints;
    std::vector<std::array<float, 4>> weights;
    std::vector<std::uint32_t> indices;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
};

/// The geometry of one slot: its full-detail triangles (level 0), the coarser levels of
/// detail its file may bring, and the named bones they all are skinned to.
struct SkinnedMeshData : SkinnedMeshGeometry {
    /// Levels 1, 2, ...: each coarser than the one before, skinned to the same bones.
    std::vector<SkinnedMeshGeometry> coarserLevels;
    /// The bones the joints refer to, by rig bone name.
    std::vector<std::string> boneNames;
    /// Per bone of `boneNames`: its parent bone's name ("" at the top) and its position in the
    /// parent's space, so that bones the rig lacks (an item's own bones) join it in place.
    std::vector<std::string> boneParents;
    std::vector<engine::Vector3> boneLocalPositions;

    /// Level 0 and the coarser levels.
    int LevelCount() const { return 1 + static_cast<int>(coarserLevels.size()); }
    /// The level nearest `level` that the slot has: `level` itself, or its coarsest when it
    /// has fewer levels (level 0 below 0).
    const SkinnedMeshGeometry& Level(int level) const {
        if (level <= 0 || coarserLevels.empty()) return *this;
        return coarserLevels[static_cast<size_t>(std::min(level, LevelCount() - 1) - 1)];
    }
};

} // namespace avatar
