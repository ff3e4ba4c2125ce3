#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

/// Texture baking: a painter is asked for the surface at 3D points of a mesh, and the answers are
/// laid out through the mesh's UV charts into an albedo and a tangent-space normal map.
namespace assetgen {

/// A triangle mesh to bake through, in its bind pose: metres, engine space (left-handed, y up,
/// +z the avatar's front, +x its right).
///
/// Texture coordinates are the ones written to the slot's glTF file (TEXCOORD_0): u runs to the
/// right, v runs down the image, and (0, 0) is the top-left corner of the first texel row of the
/// PNG. The engine's mesh reader turns them into (u, 1 - v) and its shaders sample at
/// (u, 1 - v) again, so a texel painted here lands where this uv points.
///
/// Tangents: xyz points along increasing u; the bitangent is w * Vector3::cross(normal, xyz)
/// and points up the image (decreasing v). `computeTangents` fills them that way. A mirror (the
/// glTF writer's x flip) reverses the cross product, so a mirrored copy of the mesh negates w.
struct BakeMesh {
    std::vector<engine::Vector3> positions, normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;
};

/// Fills `mesh.tangents` from its positions, normals and uvs (per-triangle directions summed at
/// the vertices, orthogonalised against the normal), in the convention above.
void computeTangents(BakeMesh& mesh);

/// Appends `more` to `mesh`, so that slots sharing one texture layout bake in one pass. Tangents
/// are kept when both carry them; otherwise they are dropped, and `bake` computes them.
void append(BakeMesh& mesh, const BakeMesh& more);

/// Where a painter is asked: a point on the surface, its unit normal, and the surface length one
/// texel covers there, so that detail finer than about two texels can be left out. The baker asks
/// twice more beside each texel for the height's slope alone (`heightOnly`): a painter may skip
/// its colour work then.
struct PaintPoint {
    engine::Vector3 position, normal;
    float footprint = 0.001f;
    bool heightOnly = false;
};

/// What a painter answers. `albedo` alpha is coverage (cut-out overlays leave 0 where they do not
/// cover). `height` is the relief in metres along the normal, outwards positive: the baker turns
/// its slope into the normal map.
struct SurfaceSample {
    engine::Color albedo = engine::Color::white();
    float height = 0.0f;
};

using Painter = std::function<SurfaceSample(const PaintPoint&)>;

/// What each texel of a bake is.
enum class Texel : std::uint8_t { Background, Painted, Dilated };

/// A square bake, rows from the top as written to the PNG, RGBA8 each.
struct BakedTexture {
    int size = 0;
    /// The painted albedo; background is transparent black.
    std::vector<std::uint8_t> albedo;
    /// Tangent-space normals, OpenGL convention (green up the image), flat = (128, 128, 255); the
    /// alpha is the albedo's, so that a cut-out layer's relief blends only where it covers.
    std::vector<std::uint8_t> normal;
    std::vector<Texel> texels;

    Texel texel(int x, int y) const { return texels[static_cast<size_t>(y * size + x)]; }
    const std::uint8_t* albedoAt(int x, int y) const {
        return &albedo[static_cast<size_t>(y * size + x) * 4];
    }
    const std::uint8_t* normalAt(int x, int y) const {
        return &normal[static_cast<size_t>(y * size + x) * 4];
    }
};

struct BakeOptions {
    /// Texels grown past each chart border; negative: size / 128, at least 2.
    int dilation = -1;
    /// Worker threads; 0: the machine's cores, at most 8.
    int threads = 0;
};

/// Paints every texel whose centre a triangle covers at the interpolated position and normal,
/// derives the normal map from the height's slope along the mesh's tangent frame, and grows the
/// charts by the dilation ring. Throws std::invalid_argument on a mesh whose arrays disagree.
BakedTexture bake(const BakeMesh& mesh, int size, const Painter& painter, const BakeOptions& options = {});

/// Writes the albedo and the normal map as PNG files; throws std::runtime_error on failure.
void writeAlbedoPng(const BakedTexture& texture, const std::filesystem::path& file);
void writeNormalPng(const BakedTexture& texture, const std::filesystem::path& file);

/// One texture to bake and the files it goes to.
struct BakeJob {
    const BakeMesh* mesh = nullptr;
    int size = 512;
    Painter painter;
    std::filesystem::path albedoFile, normalFile;
};

/// Bakes each job in turn (each on every core) and writes its PNG files in the background while
/// the next one bakes; returns when every file is written. Throws the first failure.
void bakeToFiles(const std::vector<BakeJob>& jobs, const BakeOptions& options = {});

} // namespace assetgen
