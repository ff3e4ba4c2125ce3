/*
 * Checks when the texture merge makes a normal atlas beside the albedo atlas and what it writes
 * there. The fixture test edits the overlays of a built avatar in stages (no normals, normals on
 * one overlay, none again); each stage calls Dirty and steps buildAll until the generator is idle
 * before it reads generatedMaterials. The second test needs no avatar and composes layers straight
 * into a 4 by 1 texture.
 */
#include "avatar/core/ZELTextureMerge.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tests/avatar/core/AvatarFixture.h"

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

using NormalAtlasTest = AvatarFixture;

// Takes u and v relative to the slot's rectangle `r`, itself in fractions of the atlas. With r =
// {0.5, 0, 0.5, 0.5} in a 100 by 100 atlas, u = v = 0.5 reads pixel (75, 75). Stay below u = 1 and
// above v = 0, where a rectangle touching the atlas edge would give a pixel one past the last.
engine::Color32 texelOf(const engine::Texture& atlas, engine::Rect r, float u, float v) {
    // Rectangles have v from the bottom; pixels are stored from the top.
    const int x = static_cast<int>((r.x + u * r.width) * atlas.width());
    const int y = static_cast<int>((1.0f - (r.y + v * r.height)) * atlas.height());
    return atlas.getPixel(x, y);
}

TEST_F(NormalAtlasTest, ANormalMapOfOneOverlayGetsAnAtlasOfTheSameLayoutFlatElsewhere) {
    auto* a = addAvatar("HumanFemale");
    ASSERT_GT(buildAll(), 0);
    ZELData& data = *a->zelData;
    // The generated overlays carry normal maps; without them the avatar starts from albedo only.
    for (const auto& slot : data.zelRecipe.slotDataList) {
        if (!slot) continue;
        for (auto& o : *slot->overlayList) {
            if (o->asset->textureList.size() <= 1) continue;
            // A trimmed copy is swapped in, so other holders of the asset still see its whole
            // texture list.
            auto albedoOnly = std::make_shared<OverlayDataAsset>(*o->asset);
            albedoOnly->textureList.resize(1);
            o->asset = albedoOnly;
        }
    }
    // A slot with a single overlay, coloured in every channel, which must not tint normals.
    const auto& slots = data.zelRecipe.slotDataList;
    // slots.size() stands for none found. One overlay matters because nothing is then blended over
    // its normals, so the exact texel can be expected below.
    size_t chosen = slots.size();
    for (size_t si = 0; si < slots.size() && chosen == slots.size(); ++si)
        if (slots[si] && slots[si]->overlayList->size() == 1) chosen = si;
    ASSERT_LT(chosen, slots.size());
    OverlayData& overlay = *slots[chosen]->overlayList->front();
    overlay.colorData = std::make_shared<OverlayColorData>(3);
    // Strong enough to show: scaling the normal map's green of 100 by 60/255 would leave about 24.
    for (int c = 0; c < 3; ++c) {
        overlay.SetColor(c, {230, 60, 40, 255});
        overlay.SetAdditive(c, {20, 20, 20, 0});
    }
    data.Dirty(false, true, false);
    ASSERT_GT(buildAll(), 0);
    ASSERT_EQ(data.generatedMaterials.size(), 1u);
    const ZELGeneratedMaterial& before = data.generatedMaterials.front();
    ASSERT_EQ(before.atlases.size(), 1u) << "no overlay brings normals: no normal atlas";
    EXPECT_EQ(before.material->getTexture("_BumpMap"), nullptr);
    // Copies, so they keep this build's values through the next one.
    const std::vector<std::uint8_t> albedoBefore = before.atlases.front()->face();
    const std::vector<engine::Rect> rectsBefore = before.slotRects;

    const OverlayDataAssetPtr original = overlay.asset;
    auto withNormals = std::make_shared<OverlayDataAsset>(*original);
    withNormals->textureList.push_back("test/tilted-normals.png");
    // One colour throughout, so neither scaling nor filtering can change the expected texel.
    ZELTextureMerge::RegisterOverlayTexture("test/tilted-normals.png",
                                            engine::Texture::solid({200, 100, 230, 255}));
    overlay.asset = withNormals;
    data.Dirty(false, true, false);
    ASSERT_GT(buildAll(), 0);

    const ZELGeneratedMaterial& after = data.generatedMaterials.front();
    ASSERT_EQ(after.atlases.size(), 2u);
    const engine::Texture& albedo = *after.atlases[0];
    const engine::Texture& normalAtlas = *after.atlases[1];
    EXPECT_EQ(after.material->getTexture("_BumpMap").get(), &normalAtlas);
    EXPECT_EQ(normalAtlas.width(), albedo.width());
    EXPECT_EQ(normalAtlas.height(), albedo.height());
    EXPECT_EQ(after.slotRects, rectsBefore);
    EXPECT_EQ(albedo.face(), albedoBefore) << "the albedo atlas is as it was";
    for (size_t si = 0; si < slots.size(); ++si) {
        const engine::Rect r = after.slotRects[si];
        // A slot without area in the atlas is skipped; the name read below also relies on null
        // slots having none.
        if (r.width <= 0) continue;
        SCOPED_TRACE(slots[si]->slotName());
        const engine::Color32 expected =
            si == chosen ? engine::Color32{200, 100, 230, 255} : ZELTextureMerge::FlatNormal;
        for (const float u : {0.2f, 0.5f, 0.8f})
            EXPECT_EQ(texelOf(normalAtlas, r, u, 0.5f), expected) << "never tinted by the overlay's colour";
    }

    // Without it again, the material drops the normal atlas.
    overlay.asset = original;
    data.Dirty(false, true, false);
    ASSERT_GT(buildAll(), 0);
    EXPECT_EQ(data.generatedMaterials.front().atlases.size(), 1u);
    EXPECT_EQ(data.generatedMaterials.front().material->getTexture("_BumpMap"), nullptr);
}

TEST(ZELTextureMerge, LaterNormalLayersBlendByTheirOverlaysCoverage) {
    engine::Texture atlas(4, 1);
    const AtlasArea whole{0, 0, 4, 1};
    const auto opaque = engine::Texture::solid({255, 255, 255, 255});
    const auto up = engine::Texture::solid({128, 255, 128, 255});
    ZELTextureMerge::ComposeNormals(atlas, whole, up.get(), *opaque, 1, 0, true);
    EXPECT_EQ(atlas.getPixel(1, 0), (engine::Color32{128, 255, 128, 255})) << "the first layer replaces";
    // A later overlay without normals, half covering: halfway to flat.
    ZELTextureMerge::ComposeNormals(atlas, whole, nullptr, *opaque, 0.5f, 0, false);
    // Green goes from 255 halfway to the flat 128 and blue from 128 halfway to 255: 191.5 each,
    // rounded to 192.
    EXPECT_EQ(atlas.getPixel(1, 0), (engine::Color32{128, 192, 192, 255}));
    // One that covers nothing leaves the relief beneath.
    ZELTextureMerge::ComposeNormals(atlas, whole, nullptr, *engine::Texture::solid({255, 255, 255, 0}), 1, 0,
                                    false);
    EXPECT_EQ(atlas.getPixel(1, 0), (engine::Color32{128, 192, 192, 255}));
}

} // namespace
