/*
 * Checks how a shader variant is chosen for a draw and how it is written into shader source. The
 * choice depends on the material, the mesh, an optional skin palette and the conditions of the
 * frame, and is compared through its label, the keyword names joined by '+'. The second test works
 * on source text: which keywords a shader tests for, and where the defines are inserted.
 */
#include "engine/render/ShaderVariant.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinPalette.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ShaderVariant, ChosenFromTheMaterialTheMeshAndTheFrame) {
    auto shader = std::make_shared<Shader>();
    Mesh plain;
    plain.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    plain.normals.assign(3, {0, 0, -1});
    Mesh withTangents = plain;
    withTangents.tangents.assign(3, {1, 0, 0, 1});
    DrawConditions lit;
    // Set before the copies below are made, so that they start with a sky that reflects and differ
    // from lit just in what is changed afterwards.
    lit.skyReflects = true;
    DrawConditions noSky = lit, noVariants = lit, frame = lit, twoSided = lit;
    noSky.skyReflects = false;
    noVariants.lightingVariants = false;
    frame.shadows = frame.linear = frame.toneMap = true;
    twoSided.twoSided = true;
    DrawConditions twoLights = lit, sixLights = lit;
    twoLights.lights = 2;
    // More than the largest light variant expected here: six lights must give FOUR_LIGHTS.
    sixLights.lights = 6;
    struct Case {
        const char* what;
        float gloss, cutoff;
        bool bumpMap;
        const Mesh* mesh;
        int influences; // 0: not skinned on the GPU
        // A reference, so the DrawConditions above must outlive the table.
        const DrawConditions& conditions;
        const char* expected;
    };
    // Gloss decides first: 0 is MATTE, 0.3 is too dull to reflect even under a sky, and 0.7
    // reflects if there is one. A normal map counts only if the mesh has tangents too. For example
    // gloss 0, a normal map, tangents and four influences give SKINNED+NORMAL_MAP+MATTE; one or
    // two influences would add a keyword for the smaller bone count.
    const Case cases[] = {
        {"matte", 0.0f, 0.0f, false, &plain, 0, lit, "MATTE"},
        {"dull gloss reflects nothing", 0.3f, 0.0f, false, &plain, 0, lit, "NO_REFLECTION"},
        {"shiny under a sky", 0.7f, 0.0f, false, &plain, 0, lit, ""},
        {"shiny without sky light", 0.7f, 0.0f, false, &plain, 0, noSky, "NO_REFLECTION"},
        {"lighting variants off", 0.0f, 0.0f, false, &plain, 0, noVariants, ""},
        {"normal map and tangents", 0.7f, 0.0f, true, &withTangents, 0, lit, "NORMAL_MAP"},
        {"normal map but no tangents", 0.7f, 0.0f, true, &plain, 0, lit, ""},
        {"skinned matte", 0.0f, 0.0f, true, &withTangents, 4, lit, "SKINNED+NORMAL_MAP+MATTE"},
        {"skinned, two bones a vertex", 0.7f, 0.0f, false, &plain, 2, lit, "SKINNED+SKINNED_TWO_BONES"},
        {"skinned, one bone a vertex", 0.7f, 0.0f, false, &plain, 1, lit, "SKINNED+SKINNED_ONE_BONE"},
        {"shadows, linear light, tone map", 0.0f, 0.0f, false, &plain, 0, frame,
         "MATTE+SHADOWS+LINEAR+TONE_MAP"},
        {"cut-out", 0.0f, 0.5f, false, &plain, 0, lit, "MATTE+ALPHA_TEST"},
        {"drawn without culling", 0.3f, 0.0f, false, &plain, 0, twoSided, "NO_REFLECTION+TWO_SIDED"},
        {"two lights", 0.0f, 0.0f, false, &plain, 0, twoLights, "MATTE+TWO_LIGHTS"},
        {"more lights than are drawn", 0.0f, 0.0f, false, &plain, 0, sixLights, "MATTE+FOUR_LIGHTS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Material m(shader);
        // Without a main texture the labels would also carry UNTEXTURED, which is checked
        // separately after the loop.
        m.setMainTexture(Texture::solid({200, 200, 200, 255}));
        m.setFloat("_Glossiness", c.gloss);
        m.setFloat("_Cutoff", c.cutoff);
        if (c.bumpMap) m.setTexture("_BumpMap", Texture::solid({128, 128, 255, 255}));
        SkinPalette palette;
        palette.influences = c.influences;
        // A null palette is how choose() learns that the mesh is not skinned on the GPU.
        const SkinPalette* skin = c.influences ? &palette : nullptr;
        EXPECT_EQ(ShaderVariant::choose(m, *c.mesh, skin, c.conditions).label(), c.expected);
    }
    // Neither gloss nor texture is set, so this also shows that a material without a gloss value
    // counts as matte.
    Material plainColour(shader);
    EXPECT_EQ(ShaderVariant::choose(plainColour, plain, nullptr, lit).label(), "MATTE+UNTEXTURED")
        << "nothing to read without a texture";
    Material bumpy(shader);
    bumpy.setTexture("_BumpMap", Texture::solid({128, 128, 255, 255}));
    DrawConditions noNormalMaps = lit;
    // The material has a normal map and the mesh has tangents, so this switch is the one thing
    // that keeps the keyword out.
    noNormalMaps.normalMaps = false;
    EXPECT_FALSE(
        ShaderVariant::choose(bumpy, withTangents, nullptr, noNormalMaps).has(ShaderKeyword::NormalMap))
        << "normal maps switched off";
}

TEST(ShaderVariant, DefinesFollowTheVersionLineAndOnlyWhatTheShaderTests) {
    Shader s;
    s.vertexSource = "#version 300 es\n#ifdef SKINNED\nx\n#endif\n";
    s.fragmentSource = "#version 300 es\n#ifndef MATTE\ny\n#endif\n";
    // The result joins both stages: SKINNED comes from an #ifdef in the vertex source, MATTE from
    // an #ifndef in the fragment source.
    EXPECT_EQ(ShaderVariant::supportedBy(s), static_cast<std::uint32_t>(ShaderKeyword::Skinned) |
                                                 static_cast<std::uint32_t>(ShaderKeyword::Matte));
    ShaderVariant v;
    v.set(ShaderKeyword::Skinned).set(ShaderKeyword::NoReflection);
    // GLSL wants #version ahead of everything else, so the defines go on the lines right after it.
    // NO_REFLECTION is written although this source doesn't test it: apply() does no filtering by
    // supportedBy().
    EXPECT_EQ(v.apply(s.vertexSource),
              "#version 300 es\n#define SKINNED\n#define NO_REFLECTION\n#ifdef SKINNED\nx\n#endif\n");
    EXPECT_EQ(ShaderVariant().apply(s.vertexSource), s.vertexSource);
    // Clears one keyword and must leave the other set.
    v.set(ShaderKeyword::Skinned, false);
    EXPECT_EQ(v.label(), "NO_REFLECTION");
}

} // namespace
