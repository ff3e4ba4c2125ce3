#pragma once

#include <memory>

namespace engine {
class Mesh;
class Texture;
} // namespace engine

namespace avatar {

/// Cheaper copies of a built avatar's mesh and atlas for its farther levels of detail.
struct ZELLodLevels {
    /// The mesh with its vertices merged on a grid of `cells` cells along its longest side:
    /// every vertex of a cell (and of the same part of the atlas) becomes one, at their mean
    /// position, with the first one's tangent, and triangles that collapse are dropped. Skin weights and bind
    /// poses stay, so the copy deforms with the same skeleton.
    /// With `keepCharts` off, vertices of different parts of the atlas merge as well: for a
    /// mesh that only casts shadows, where texture places do not matter.
    static std::shared_ptr<engine::Mesh> Simplify(const engine::Mesh& mesh, int cells,
                                                  bool keepCharts = true);
    /// The texture at 1/factor of its size, each pixel the mean of the block it covers.
    static std::shared_ptr<engine::Texture> Downsample(const engine::Texture& texture, int factor);
};

} // namespace avatar
