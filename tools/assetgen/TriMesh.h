#pragma once

#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <vector>

namespace assetgen {

/// An indexed triangle mesh with a label per triangle (the slot or body part it belongs to).
struct TriMesh {
    std::vector<engine::Vector3> positions;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<int> labels;

    size_t triangleCount() const { return triangles.size(); }
    /// The triangles of `label` with only the vertices they use, in first-use order;
    /// `original` receives each kept vertex's index in this mesh.
    TriMesh extract(int label, std::vector<std::uint32_t>* original = nullptr) const;
};

} // namespace assetgen
