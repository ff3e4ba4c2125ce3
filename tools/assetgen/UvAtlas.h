#pragma once

#include "tools/assetgen/TriMesh.h"

#include "engine/math/Vector2.h"

#include <vector>

namespace assetgen {

/// One chart of a texture: a flat projection of part of a surface along one of the six axis
/// directions, placed in the texture square.
struct Chart {
    int axis = 0;           // 0..5: +x, -x, +y, -y, +z, -z
    float scale = 1;        // texture units per metre
    engine::Vector2 low;    // the chart's corner in projected metres
    engine::Vector2 offset; // where that corner lies in the texture
    engine::Vector2 extent; // the chart's size in the texture
    float margin = 0;       // how far past its edges a point may land: its gutter
    /// Where `p` lands in the texture: points of a coarser level past the chart's edge are held
    /// within its gutter, so they never read another chart.
    engine::Vector2 uv(engine::Vector3 p) const;
};

/// Charts of one texture and, for the mesh they were made on, each triangle's chart.
struct Atlas {
    std::vector<Chart> charts;
    std::vector<int> chartOfTriangle;
    /// Texels around each chart, so that filtering and smaller mip levels do not mix charts.
    static float gutter(int textureSize) {
        return textureSize >= 512 ? 6.0f : (textureSize >= 256 ? 3.0f : 2.0f);
    }
};

/// Cuts `mesh` into charts, each a connected piece of one label facing one axis direction whose
/// projection does not overlap itself, and packs them into the square of a `textureSize` texture
/// at one scale, as large as fits.
Atlas buildAtlas(const TriMesh& mesh, int textureSize);

/// For another mesh over the same surface (a coarser level of detail): each triangle's chart,
/// that of the nearest triangle of the atlas's own mesh `reference` with the same label.
std::vector<int> chartsFor(const Atlas& atlas, const TriMesh& reference, const TriMesh& mesh);

/// The projected position of `p` along `axis`, in metres.
engine::Vector2 projectAlong(int axis, engine::Vector3 p);

} // namespace assetgen
