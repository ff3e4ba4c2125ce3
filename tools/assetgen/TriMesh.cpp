/*
 * Copies one label's triangles into a mesh of their own in a single pass; a label no triangle has
 * gives an empty mesh.
 */
#include "tools/assetgen/TriMesh.h"

#include <limits>

namespace assetgen {

TriMesh TriMesh::extract(int label, std::vector<std::uint32_t>* original) const {
    constexpr auto None = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> remap(positions.size(), None);
    TriMesh out;
    if (original) original->clear();
    for (size_t t = 0; t < triangles.size(); ++t) {
        if (labels[t] != label) continue;
        std::array<std::uint32_t, 3> tri{};
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = triangles[t][static_cast<size_t>(k)];
            // First use decides the new index: if the first kept triangle is (7, 3, 9), it becomes
            // (0, 1, 2) and `original` starts 7, 3, 9.
            if (remap[v] == None) {
                remap[v] = static_cast<std::uint32_t>(out.positions.size());
                out.positions.push_back(positions[v]);
                if (original) original->push_back(v);
            }
            tri[static_cast<size_t>(k)] = remap[v];
        }
        out.triangles.push_back(tri);
        out.labels.push_back(label);
    }
    return out;
}

} // namespace assetgen
