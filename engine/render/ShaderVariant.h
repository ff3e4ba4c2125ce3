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
    /// The main light's shadow map is read.
    Shadows = 1u << 6,
    /// Shading in linear light: sRGB textures and colours decoded, the result encoded again.
    Linear = 1u << 7,
    /// Bright light rolled off below white.
    ToneMap = 1u << 8,
    /// The material's "_Cutoff" is above 0: pixels with less alpha are dropped, the rest opaque.
    AlphaTest = 1u << 9,
    /// Drawn without culling, so the back of the surface may face the viewer and is lit too.
    TwoSided = 1u << 10,
    /// How many lights shine on it (at most one of these; none without one).
    OneLight = 1u << 11,
    TwoLights = 1u << 12,
    ThreeLights = 1u << 13,
    FourLights = 1u << 14,
    /// No "_MainTex" to read (a plain colour), and, for 2D overlays, a texture whose alpha
    /// alone covers the colour (glyphs).
    Untextured = 1u << 15,
    AlphaOnly = 1u << 16,
};

/// What a draw's variant depends on beside its material, mesh and skin: the frame's features
/// and how the draw is made.
struct DrawConditions {
    /// `RenderFeatures::normalMaps` and `RenderFeatures::lightingVariants`.
    bool normalMaps = true;
    bool lightingVariants = true;
    /// The sky lights this frame, so shiny surfaces reflect it.
    bool skyReflects = false;
    /// A shadow map of the main light is drawn this frame.
    bool shadows = false;
    /// `RenderFeatures::srgb` and `RenderFeatures::toneMapping`.
    bool linear = false;
    bool toneMap = false;
    /// Drawn without culling (transparent surfaces).
    bool twoSided = false;
    /// Lights that shine this frame, up to `MaxLights`.
    int lights = 0;
    static constexpr int MaxLights = 4;
};

/// One combination of keywords: what the GL backend compiles a shader with, once per
/// combination.
struct ShaderVariant {
    static constexpr int KeywordCount = 17;
    /// The #define names, in bit order.
    static constexpr const char* Names[KeywordCount] = {
        "SKINNED",    "NORMAL_MAP",   "MATTE",       "NO_REFLECTION", "SKINNED_ONE_BONE", "SKINNED_TWO_BONES",
        "SHADOWS",    "LINEAR",       "TONE_MAP",    "ALPHA_TEST",    "TWO_SIDED",        "ONE_LIGHT",
        "TWO_LIGHTS", "THREE_LIGHTS", "FOUR_LIGHTS", "UNTEXTURED",    "ALPHA_ONLY"};
    /// Gloss from which a lit surface reflects the sky.
    static constexpr float ReflectiveGloss = 0.5f;

    std::uint32_t keywords = 0;

    bool has(ShaderKeyword k) const { return (keywords & static_cast<std::uint32_t>(k)) != 0; }
    ShaderVariant& set(ShaderKeyword k, bool on = true);

    /// The variant that draws `mesh` with `material`: skinned when the renderer skins on the
    /// GPU (`skin`, blending as many bones as its vertices have), normal-mapped when the material has a
    /// "_BumpMap" and the mesh tangents, matte or without reflection from the material's gloss and whether
    /// the sky lights the frame, alpha-tested from its "_Cutoff", untextured without a "_MainTex",
    /// and with the frame's lights, shadows, light space and tone map.
    static ShaderVariant choose(const Material& material, const Mesh& mesh, const SkinPalette* skin,
                                const DrawConditions& conditions);
    /// The skinning keywords for a palette (none without one).
    static ShaderVariant skinning(const SkinPalette* skin);
    /// The keywords whose names `shader`'s sources test; others would only compile copies.
    static std::uint32_t supportedBy(const Shader& shader);
    /// `source` with a #define per keyword after its first line (the #version line).
    std::string apply(const std::string& source) const;
    /// Defines in bit order joined by '+', empty for none: for messages and cache keys.
    std::string label() const;
};

static_assert(ShaderVariant::Names[ShaderVariant::KeywordCount - 1] != nullptr, "every keyword has its name");

} // namespace engine
