/*
 * Makes coarser copies of a mesh and of a texture, leaving the sources untouched and keeping no
 * state between calls. The mesh path drops vertices into a grid, merges those that share a cell
 * and rebuilds the triangles over the merged vertices. The texture path averages square blocks of
 * pixels. The two do not call each other; both return a new object with " LOD" added to the
 * source's name.
 */
#include "avatar/ui/ZELLodLevels.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace avatar {

namespace {
/// Atlas cells per side that the merge respects, so that parts of different slots never join.
constexpr int UvCells = 16;

// Packs the cell into 52 bits: 12 for each position axis, 8 for each texture axis. The mask makes
// larger indices wrap, so position indices stay distinct only up to 4095; a negative texture index
// wraps too, -1 becoming 255.
std::uint64_t cellKey(int x, int y, int z, int u, int v) {
    auto b = [](int i, int bits) { return static_cast<std::uint64_t>(i) & ((std::uint64_t{1} << bits) - 1); };
    return b(x, 12) | b(y, 12) << 12 | b(z, 12) << 24 | b(u, 8) << 36 | b(v, 8) << 44;
}
} // namespace

std::shared_ptr<engine::Mesh> ZELLodLevels::Simplify(const engine::Mesh& src, int cells, bool keepCharts) {
    auto out = std::make_shared<engine::Mesh>();
    out->name = src.name + " LOD";
    out->bindposes = src.bindposes;
    // An empty mesh or a cell count of 0 or less gives a mesh with only name and bind poses.
    if (src.vertices.empty() || cells <= 0) return out;

    engine::Vector3 lo = src.vertices.front(), hi = lo;
    for (const auto& p : src.vertices) {
        lo = engine::Vector3::min(lo, p);
        hi = engine::Vector3::max(hi, p);
    }
    const engine::Vector3 size = hi - lo;
    // The longest side is split into `cells` cubes: a 2 x 1 x 0.5 box with 20 cells gets cells of
    // 0.1. The 1e-6 floor avoids dividing by zero when all vertices coincide.
    const float cell = std::max({size.x, size.y, size.z, 1e-6f}) / static_cast<float>(cells);

    std::unordered_map<std::uint64_t, std::uint32_t> byCell;
    std::vector<std::uint32_t> remap(src.vertices.size());
    std::vector<int> members;
    const bool hasUv = src.uv.size() == src.vertices.size();
    // With 0 every vertex gets texture cell 0, so position alone decides and vertices merge across
    // texture seams.
    const int uvCells = keepCharts ? UvCells : 0;
    const bool hasTangents = src.tangents.size() == src.vertices.size();
    for (size_t i = 0; i < src.vertices.size(); ++i) {
        const engine::Vector3 p = src.vertices[i] - lo;
        const engine::Vector2 uv = hasUv ? src.uv[i] : engine::Vector2{};
        const std::uint64_t key = cellKey(
            static_cast<int>(p.x / cell), static_cast<int>(p.y / cell), static_cast<int>(p.z / cell),
            static_cast<int>(std::floor(uv.x * uvCells)), static_cast<int>(std::floor(uv.y * uvCells)));
        auto [it, fresh] = byCell.emplace(key, static_cast<std::uint32_t>(out->vertices.size()));
        if (fresh) {
            // The cell's first vertex gives the merged vertex its texture place and skin weights.
            out->vertices.push_back(src.vertices[i]);
            out->normals.push_back(i < src.normals.size() ? src.normals[i] : engine::Vector3{0, 1, 0});
            if (hasUv) out->uv.push_back(uv);
            if (hasTangents) out->tangents.push_back(src.tangents[i]);
            if (i < src.colors.size()) out->colors.push_back(src.colors[i]);
            if (i < src.boneWeights.size()) out->boneWeights.push_back(src.boneWeights[i]);
            members.push_back(1);
        } else {
            const std::uint32_t m = it->second;
            const float n = static_cast<float>(++members[m]);
            // Running mean: x values 0, 3 and 6 give 0, then 1.5, then 3. Normals are only summed
            // here and normalised after the loop.
            out->vertices[m] = out->vertices[m] + (src.vertices[i] - out->vertices[m]) / n;
            if (i < src.normals.size()) out->normals[m] = out->normals[m] + src.normals[i];
        }
        remap[i] = it->second;
    }
    for (auto& n : out->normals)
        n = n.normalized();
    for (size_t t = 0; t + 2 < src.triangles.size(); t += 3) {
        const std::uint32_t a = remap[src.triangles[t]], b = remap[src.triangles[t + 1]],
                            c = remap[src.triangles[t + 2]];
        // A triangle with two corners in one merged vertex has no area left; dropping it is what
        // lowers the triangle count.
        if (a == b || b == c || a == c) continue;
        out->triangles.insert(out->triangles.end(), {a, b, c});
    }
    out->recalculateBounds();
    out->markModified();
    return out;
}

std::shared_ptr<engine::Texture> ZELLodLevels::Downsample(const engine::Texture& src, int factor) {
    factor = std::max(1, factor);
    // Leftover edge pixels are dropped: width 5 at factor 2 gives 2. A side shorter than the
    // factor still gives 1, and the bounds in the block loops keep reads inside the source.
    const int w = std::max(1, src.width() / factor), h = std::max(1, src.height() / factor);
    auto out = std::make_shared<engine::Texture>(w, h);
    out->name = src.name + " LOD";
    out->wrap = src.wrap;
    out->linearFilter = src.linearFilter;
    out->mipmaps = src.mipmaps;
    const std::vector<std::uint8_t>& in = src.face(0);
    std::vector<std::uint8_t>& px = out->face(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned sum[4] = {0, 0, 0, 0}, count = 0;
            for (int dy = 0; dy < factor && y * factor + dy < src.height(); ++dy)
                for (int dx = 0; dx < factor && x * factor + dx < src.width(); ++dx) {
                    const size_t at =
                        (static_cast<size_t>(y * factor + dy) * static_cast<size_t>(src.width()) +
                         static_cast<size_t>(x * factor + dx)) *
                        4;
                    for (int c = 0; c < 4; ++c)
                        sum[c] += in[at + static_cast<size_t>(c)];
                    ++count;
                }
            const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            // Divides by the pixels actually read, rounding down: 255, 0, 0, 0 gives 63.
            for (int c = 0; c < 4; ++c)
                px[to + static_cast<size_t>(c)] = static_cast<std::uint8_t>(sum[c] / std::max(1u, count));
        }
    out->apply();
    return out;
}

} // namespace avatar
