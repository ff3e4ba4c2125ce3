#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace avatar {

/// The geometry of one slot: a triangle mesh skinned to named bones, up to four per vertex.
struct SkinnedMeshData {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    /// Per vertex four indices into `boneNames` and their weights (summing to 1).
    std::vector<std::array<std::uint16_t, 4>> joints;
    std::vector<std::array<float, 4>> weights;
    std::vector<std::uint32_t> indices;
    /// The bones the joints refer to, by rig bone name.
    std::vector<std::string> boneNames;
    /// Per bone of `boneNames`: its parent bone's name ("" at the top) and its position in the
    /// parent's space, so that bones the rig lacks (an item's own bones) join it in place.
    std::vector<std::string> boneParents;
    std::vector<engine::Vector3> boneLocalPositions;

    size_t vertexCount() const { return positions.size(); }
};

} // namespace avatar
