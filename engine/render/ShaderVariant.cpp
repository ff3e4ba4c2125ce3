/*
 * Picks the set of shader features a draw needs and writes it into the source as #defines. choose
 * builds on skinning and adds bits from the material, mesh and frame; apply and label then turn
 * the bits into text through Names, whose order must match the bit order of ShaderKeyword.
 */
#include "engine/render/ShaderVariant.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinPalette.h"

#include <algorithm>

namespace engine {

ShaderVariant& ShaderVariant::set(ShaderKeyword k, bool on) {
    const auto bit = static_cast<std::uint32_t>(k);
    keywords = on ? keywords | bit : keywords & ~bit;
    return *this;
}

ShaderVariant ShaderVariant::skinning(const SkinPalette* skin) {
    ShaderVariant v;
    if (!skin) return v;
    v.set(ShaderKeyword::Skinned);
    // At most one of the two narrower bits is set: influences 1 gives SKINNED with
    // SKINNED_ONE_BONE, while 3 or 4 gives SKINNED alone.
    v.set(ShaderKeyword::SkinnedOneBone, skin->influences <= 1);
    v.set(ShaderKeyword::SkinnedTwoBones, skin->influences == 2);
    return v;
}

ShaderVariant ShaderVariant::choose(const Material& material, const Mesh& mesh, const SkinPalette* skin,
                                    const DrawConditions& c) {
    ShaderVariant v = skinning(skin);
    const auto bump = material.getTexture("_BumpMap");
    const size_t n = mesh.vertices.size();
    // Cube maps are refused, and normals and tangents must match the vertices one to one.
    v.set(ShaderKeyword::NormalMap, c.normalMaps && bump && bump->kind() == Texture::Kind::Texture2D &&
                                        n > 0 && mesh.tangents.size() == n && mesh.normals.size() == n);
    if (c.lightingVariants) {
        const float gloss = material.getFloat("_Glossiness");
        v.set(ShaderKeyword::Matte, gloss <= 0.0f);
        // Gloss 0 is matte and 0.3 has no reflection. Gloss 0.5 sets neither bit when the sky
        // reflects, but NoReflection when it does not.
        v.set(ShaderKeyword::NoReflection, gloss > 0.0f && (gloss < ReflectiveGloss || !c.skyReflects));
    }
    v.set(ShaderKeyword::Shadows, c.shadows);
    v.set(ShaderKeyword::Linear, c.linear);
    v.set(ShaderKeyword::ToneMap, c.toneMap);
    v.set(ShaderKeyword::AlphaTest, material.getFloat("_Cutoff") > 0.0f);
    v.set(ShaderKeyword::TwoSided, c.twoSided);
    v.set(ShaderKeyword::Untextured, !material.getTexture("_MainTex"));
    constexpr ShaderKeyword counts[DrawConditions::MaxLights] = {
        ShaderKeyword::OneLight, ShaderKeyword::TwoLights, ShaderKeyword::ThreeLights,
        ShaderKeyword::FourLights};
    // Six lights are clamped to 4 and take index 3, FourLights; zero sets none of the four.
    if (c.lights > 0) v.set(counts[std::min(c.lights, DrawConditions::MaxLights) - 1]);
    return v;
}

std::uint32_t ShaderVariant::supportedBy(const Shader& shader) {
    std::uint32_t bits = 0;
    for (int i = 0; i < KeywordCount; ++i) {
        const std::string name = Names[i];
        // A plain text search, so a mention of "SKINNED_ONE_BONE" also reports SKINNED.
        if (shader.vertexSource.find(name) != std::string::npos ||
            shader.fragmentSource.find(name) != std::string::npos)
            bits |= 1u << i;
    }
    return bits;
}

std::string ShaderVariant::apply(const std::string& source) const {
    if (keywords == 0) return source;
    std::string defines;
    for (int i = 0; i < KeywordCount; ++i)
        if (keywords & (1u << i)) defines += std::string("#define ") + Names[i] + "\n";
    // GLSL wants #version ahead of everything but comments and blanks, so the defines go below the
    // first line.
    const size_t eol = source.find('\n');
    if (eol == std::string::npos) return source + "\n" + defines;
    return source.substr(0, eol + 1) + defines + source.substr(eol + 1);
}

std::string ShaderVariant::label() const {
    std::string out;
    for (int i = 0; i < KeywordCount; ++i)
        if (keywords & (1u << i)) out += (out.empty() ? "" : "+") + std::string(Names[i]);
    return out;
}

} // namespace engine
