/*
 * Turns a labelled surface into the levels of detail of textured, skinned slots. The mesh is first
 * decimated into all levels; a TexturedSurface then takes the chosen labels of level 0 and builds
 * their atlas, and slotLevels cuts the same labels from each level and maps them onto those
 * charts. Every level therefore shares one texture layout.
 */
#include "tools/assetgen/SlotBuild.h"

#include "tools/assetgen/Decimate.h"

namespace assetgen {

using engine::Vector3;

std::array<TriMesh, LevelCount> decimateLevels(TriMesh mesh, const std::map<int, size_t>& level0Targets) {
    std::array<TriMesh, LevelCount> out;
    std::map<int, size_t> targets = level0Targets;
    for (int level = 0; level < LevelCount; ++level) {
        // The mesh is reduced in place, so each level starts from the one before: a target of 1000
        // becomes 500, then 250.
        decimate(mesh, targets);
        out[static_cast<size_t>(level)] = mesh;
        for (auto& [label, n] : targets)
            n /= 2;
    }
    return out;
}

TriMesh piecesOf(const TriMesh& mesh, const std::set<int>& labels) {
    TriMesh all = mesh;
    // Relabel to one label to extract, then restore the labels in triangle order.
    std::vector<int> kept;
    // Chosen triangles become 0 and the others 1. The saved labels fit the result only while
    // extract keeps triangles in their order.
    for (size_t t = 0; t < all.labels.size(); ++t) {
        if (labels.count(all.labels[t])) kept.push_back(all.labels[t]);
        all.labels[t] = labels.count(all.labels[t]) ? 0 : 1;
    }
    TriMesh out = all.extract(0);
    out.labels = kept;
    return out;
}

SlotLevel slotLevel(const TriMesh& piece, const Atlas& atlas, const std::vector<int>& chartOfTriangle,
                    const NormalAt& normal, const SkinAt& skin) {
    SlotLevel level;
    std::map<std::pair<std::uint32_t, int>, std::uint32_t> vertexOf;
    std::vector<Vector3> normals(piece.positions.size());
    std::vector<Influence> weights(piece.positions.size());
    // Evaluated once per source vertex, so the copies made at chart borders share the same normal
    // and weights and shading stays continuous there.
    for (size_t v = 0; v < piece.positions.size(); ++v) {
        normals[v] = normal(piece.positions[v]);
        weights[v] = skin(piece.positions[v]);
    }
    for (size_t t = 0; t < piece.triangles.size(); ++t) {
        const int chart = chartOfTriangle[t];
        for (auto v : piece.triangles[t]) {
            // The 0 is a placeholder, replaced when the pair is new. A vertex 7 used by charts 0
            // and 2 yields two output vertices that differ in their texture coordinates.
            auto [it, fresh] = vertexOf.emplace(std::make_pair(v, chart), 0);
            if (fresh) {
                it->second = static_cast<std::uint32_t>(level.positions.size());
                const Vector3 p = piece.positions[v];
                level.positions.push_back(p);
                level.normals.push_back(normals[v]);
                level.uvs.push_back(atlas.charts[static_cast<size_t>(chart)].uv(p));
                level.skin.push_back(weights[v]);
            }
            level.indices.push_back(it->second);
        }
    }
    // Has to come last, since it reads the finished positions, normals, texture coordinates and
    // indices.
    level.computeTangents();
    return level;
}

TexturedSurface::TexturedSurface(const std::array<TriMesh, LevelCount>& levels, const std::set<int>& labels,
                                 int textureSize)
    : reference(piecesOf(levels[0], labels)), atlas(buildAtlas(reference, textureSize)) {}

std::vector<SlotLevel> slotLevels(const std::array<TriMesh, LevelCount>& levels, const std::set<int>& labels,
                                  const TexturedSurface& surface, const NormalAt& normal,
                                  const SkinAt& skin) {
    std::vector<SlotLevel> out;
    for (const TriMesh& level : levels) {
        const TriMesh piece = piecesOf(level, labels);
        // Charts are matched against the level 0 reference, as a coarser level has triangles of
        // its own.
        out.push_back(slotLevel(piece, surface.atlas, chartsFor(surface.atlas, surface.reference, piece),
                                normal, skin));
    }
    return out;
}

} // namespace assetgen
