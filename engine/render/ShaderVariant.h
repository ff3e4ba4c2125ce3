#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Material;
class Mesh;
struct Shader;
struct SkinPalette;

/// Features compiled into a shader by #defines, one bit each. A feature that is compiled out
/// costs nothing per pixel, where a branch on a uniform would still run both of its sides on a
/// software rasteriser.
enum class ShaderKeyword : std::uint32_t {
    /// Vertices move with up to four bones of the renderer's palette.
    Skinned = 1u << 0,
    /// The surface normal comes from the "_BumpMap" texture in the mesh's tangent space.
    NormalMap = 1u << 1,
    /// No highlights and no sky reflection: a surface of zero "_Glossiness".
    Matte = 1u << 2,
    /// Highlights but no sky reflection: gloss below what reflects, or no sky light this frame.
    NoReflection = 1u << 3,
    /// With Skinned: every vertex of the mesh follows one bone only, or at most two, so the
    /// vertex shader blends no more palette matrices than that.
    SkinnedOneBone = 1u << 4,
    SkinnedTwoBones = 1u << 5,
};

/// One combination of keywords: what the GL backend compiles a shader with, once per
/// combination.
struct ShaderVariant {
    static constexpr int KeywordCount = 6;
    /// The #define names, in bit order.
    static constexpr const char* Names[KeywordCount] = {
        "SKINNED", "NORMAL_MAP", "MATTE", "NO_REFLECTION", "SKINNED_ONE_BONE", "SKINNED_TWO_BONES"};
    /// Gloss from which a lit surface reflects the sky.
    static constexpr float ReflectiveGloss = 0.5f;

    std::uint32_t keywords = 0;

    bool has(ShaderKeyword k) const { return (keywords & static_cast<std::uint32_t>(k)) != 0; }
    ShaderVariant& set(ShaderKeyword k, bool on = true);

    /// The variant that draws `mesh` with `material`: skinned when the renderer skins on the
    /// GPU (`skin`, blending as many bones as its vertices have), normal-mapped when the material has a
    /// "_BumpMap" and the mesh tangents, matte or without reflection from the material's gloss and whether
    /// the sky lights the frame.
    static ShaderVariant choose(const Material& material, const Mesh& mesh, const SkinPalette* skin,
                                bool normalMaps, bool lightingVariants, bool skyReflects);
    /// The skinning keywords for a palette (none without one).
    static ShaderVariant skinning(const SkinPalette* skin);
    /// The keywords whose names `shader`'s sources test; others would only compile copies.
    static std::uint32_t supportedBy(const Shader& shader);
    /// `source` with a #define per keyword after its first line (the #version line).
    std::string apply(const std::string& source) const;
    /// Defines in bit order joined by '+', empty for none: for messages and cache keys.
    std::string label() const;
};

} // namespace engine
