#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace avatar {

/// Pixel area of an atlas, rows from the top.
struct AtlasArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const AtlasArea&) const = default;
};

/// What one layer of a normal atlas is made from: layers that are equal lay equal texels.
struct NormalLayer {
    AtlasArea area;
    /// The overlay's normal map, or null for the flat normal.
    std::shared_ptr<const engine::Texture> normals;
    /// The overlay's albedo, whose alpha is the layer's coverage.
    std::shared_ptr<const engine::Texture> albedo;
    std::uint64_t normalsVersion = 0, albedoVersion = 0;
    float maskAlpha = 1.0f, additiveAlpha = 0.0f;
    bool firstLayer = false;
    bool operator==(const NormalLayer&) const = default;
};

/// The texture-merge helper of a generator: tints overlay textures by their colour channel
/// and lays them into an atlas, on the CPU.
class ZELTextureMerge : public engine::Behaviour {
public:
    /// Draws `source` scaled into `area` of `atlas`: each texel × mask + additive. The first
    /// layer of an area replaces what is there; later layers blend over it by their alpha.
    static void Compose(engine::Texture& atlas, AtlasArea area, const engine::Texture& source,
                        engine::Color mask, engine::Color additive, bool firstLayer);
    /// Draws an overlay's tangent-space `normals` scaled into `area` of a normal atlas, or the
    /// flat normal where it has none (null), never tinted. The first layer replaces what is
    /// there; later ones blend over it by the coverage of the overlay's `albedo` (texel alpha ×
    /// `maskAlpha` + `additiveAlpha`, as Compose blends the colour), so a surface painted over
    /// by an overlay takes that overlay's relief.
    static void ComposeNormals(engine::Texture& atlas, AtlasArea area, const engine::Texture* normals,
                               const engine::Texture& albedo, float maskAlpha, float additiveAlpha,
                               bool firstLayer);
    /// Every texel of `texture` (its first face) set to `c`.
    static void Fill(engine::Texture& texture, engine::Color32 c);
    /// The flat tangent-space normal (0, 0, 1) as a texel.
    static constexpr engine::Color32 FlatNormal{128, 128, 255, 255};
    /// An overlay texture by its file, relative to the avatar assets folder, read once.
    /// Throws ZELResourceNotFoundException naming the file when it cannot be read.
    static std::shared_ptr<engine::Texture> LoadOverlayTexture(const std::string& file);
    /// Makes `texture` the one that `file` names (textures made in code).
    static void RegisterOverlayTexture(const std::string& file, std::shared_ptr<engine::Texture> texture);

private:
    static std::map<std::string, std::shared_ptr<engine::Texture>>& cache();
};

} // namespace avatar
