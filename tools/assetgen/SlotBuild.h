#pragma once

#include "tools/assetgen/SlotGlb.h"
#include "tools/assetgen/TriMesh.h"
#include "tools/assetgen/UvAtlas.h"

#include <array>
#include <functional>
#include <map>
#include <set>

namespace assetgen {

constexpr int LevelCount = 3;

/// A labelled surface at every level of detail: level 0 with the given triangles per label,
/// each later level with half the one before. Labels keep their shared borders exactly.
std::array<TriMesh, LevelCount> decimateLevels(TriMesh mesh, const std::map<int, size_t>& level0Targets);

/// The triangles whose label is in `labels`.
TriMesh piecesOf(const TriMesh& mesh, const std::set<int>& labels);

/// Per position: the surface normal and the skin weights there.
using NormalAt = std::function<engine::Vector3(engine::Vector3)>;
using SkinAt = std::function<Influence(engine::Vector3)>;

/// A slot level from a piece of surface: texture coordinates from the charts of
/// `chartOfTriangle` (a vertex on the border of two charts is written once for each).
SlotLevel slotLevel(const TriMesh& piece, const Atlas& atlas, const std::vector<int>& chartOfTriangle,
                    const NormalAt& normal, const SkinAt& skin);

/// Level 0 of some labels and the charts of their one texture.
struct TexturedSurface {
    TriMesh reference;
    Atlas atlas;
    TexturedSurface(const std::array<TriMesh, LevelCount>& levels, const std::set<int>& labels,
                    int textureSize);
};

/// The levels of one slot made of the labels `labels` of `levels`, textured by `surface`
/// (slots sharing a texture share its charts).
std::vector<SlotLevel> slotLevels(const std::array<TriMesh, LevelCount>& levels, const std::set<int>& labels,
                                  const TexturedSurface& surface, const NormalAt& normal, const SkinAt& skin);

} // namespace assetgen
