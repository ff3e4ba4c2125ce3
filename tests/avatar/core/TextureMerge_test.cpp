/*
 * Checks the merging of overlay textures into an atlas byte by byte against a slow reference
 * written here, and checks when a built avatar keeps its normal atlas or gets a new one. In the
 * reference, eachTexel clips the area to the atlas, sourceTexel picks the source texel and byteOf
 * rounds the result. The merge and the reference start from the same noise and take the same
 * layers in the same order, so a difference in one layer can carry into the next. The last test
 * goes through whole avatar builds instead and compares atlas pointers, versions and bytes.
 */
#include "avatar/core/ZELTextureMerge.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tests/avatar/core/AvatarFixture.h"

#include <algorithm>
#include <memory>

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

// The merge worked out texel by texel, the plain way: each atlas texel finds its source texel
// and runs the whole expression. The merge itself must lay exactly these bytes.
std::uint8_t byteOf(float v) {
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The
    // clamp has to come first, because converting a float outside the byte's range is undefined.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

const std::uint8_t* sourceTexel(const engine::Texture& t, AtlasArea area, int x, int y) {
    // Here x counts from the area's left edge, not the atlas's, and the division rounds down. A
    // source 16 wide in an area 40 wide maps x = 39 to 624 / 40 = 15, its last texel; one 128 wide
    // in an area 64 wide maps x = 10 to 20.
    const int sx = std::min(t.width() - 1, x * t.width() / area.width);
    const int sy = std::min(t.height() - 1, y * t.height() / area.height);
    return &t.face()[static_cast<size_t>(sy * t.width() + sx) * 4];
}

template <class Texel> void eachTexel(engine::Texture& atlas, AtlasArea area, Texel texel) {
    // Only the part of the area inside the atlas is visited, but the callback still gets positions
    // within the whole area, so a cut area is not rescaled. For {-10, 90, 64, 64} on a 128 by 128
    // atlas, x runs over 0..53 and y over 90..127, passed on as 10..63 and 0..37.
    for (int y = std::max(0, area.y); y < std::min(atlas.height(), area.y + area.height); ++y)
        for (int x = std::max(0, area.x); x < std::min(atlas.width(), area.x + area.width); ++x)
            texel(x - area.x, y - area.y, &atlas.face()[static_cast<size_t>(y * atlas.width() + x) * 4]);
}

void plainCompose(engine::Texture& atlas, AtlasArea area, const engine::Texture& source, engine::Color mask,
                  engine::Color add, bool firstLayer) {
    constexpr float inv = 1.0f / 255.0f;
    eachTexel(atlas, area, [&](int x, int y, std::uint8_t* d) {
        const std::uint8_t* s = sourceTexel(source, area, x, y);
        const float c[3] = {s[0] * inv * mask.r + add.r, s[1] * inv * mask.g + add.g,
                            s[2] * inv * mask.b + add.b};
        // Alpha is clamped before use because it is the blend weight. The colours in c stay
        // unclamped until byteOf: a colour of 1.2 at weight 0.5 over black gives 0.6, where
        // clamping it first would give 0.5.
        const float a = std::clamp(s[3] * inv * mask.a + add.a, 0.0f, 1.0f);
        for (int k = 0; k < 3; ++k)
            d[k] = firstLayer ? byteOf(c[k]) : byteOf(d[k] * inv + (c[k] - d[k] * inv) * a);
        // Upper layers keep the larger alpha, so they never lower the coverage already there: 90
        // laid over 200 leaves 200.
        d[3] = firstLayer ? byteOf(a) : std::max(d[3], byteOf(a));
    });
}

void plainComposeNormals(engine::Texture& atlas, AtlasArea area, const engine::Texture* normals,
                         const engine::Texture& albedo, float maskAlpha, float addAlpha, bool firstLayer) {
    constexpr float inv = 1.0f / 255.0f;
    // Stands in for a missing normal map, so such a layer still flattens the normals under it by
    // its weight.
    static const std::uint8_t flat[4] = {128, 128, 255, 255};
    eachTexel(atlas, area, [&](int x, int y, std::uint8_t* d) {
        const std::uint8_t* n = normals ? sourceTexel(*normals, area, x, y) : flat;
        // The weight comes from the albedo's alpha, not from the normal map's. Each texture is
        // sampled by its own size, so the two need not match.
        const float a =
            std::clamp(sourceTexel(albedo, area, x, y)[3] * inv * maskAlpha + addAlpha, 0.0f, 1.0f);
        // The first layer copies the normal's bytes whatever the weight is. Later ones blend in
        // byte units and scale down at the end: 200 over 128 at weight 0.5 gives 164.
        for (int k = 0; k < 3; ++k)
            d[k] = firstLayer ? n[k] : byteOf((d[k] + (n[k] - d[k]) * a) * inv);
        if (firstLayer) d[3] = 255;
    });
}

/// A texture of random bytes; a quarter of its alphas fully transparent, a quarter opaque.
std::shared_ptr<engine::Texture> noise(engine::Random& random, int w, int h) {
    auto t = std::make_shared<engine::Texture>(w, h);
    for (auto& b : t->face())
        b = static_cast<std::uint8_t>(random.range(0, 256));
    // Random bytes alone would be 0 or 255 in only about one texel of 128, so the two ends of the
    // blend are made common here.
    for (size_t i = 3; i < t->face().size(); i += 4)
        if (const int pick = random.range(0, 4); pick < 2) t->face()[i] = pick == 0 ? 0 : 255;
    return t;
}

TEST(TextureMerge, LaysTheSameBytesAsTheTexelByTexelMergeAtEveryScaleAndAtTheAtlasEdge) {
    // All cases draw from this one sequence, so adding or moving a draw changes the input of
    // everything after it.
    engine::Random random(11);
    struct Case {
        int sourceW, sourceH;
        AtlasArea area;
    };
    // The same size, halved, doubled, uneven, and areas cut by the atlas's edges.
    const Case cases[] = {{64, 64, {8, 8, 64, 64}}, {128, 64, {0, 0, 64, 32}},   {16, 16, {20, 10, 40, 40}},
                          {50, 30, {3, 5, 37, 61}}, {64, 64, {-10, 90, 64, 64}}, {8, 8, {100, -4, 40, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceW << "x" << c.sourceH << " into " << c.area.x << ","
                                        << c.area.y << " " << c.area.width << "x" << c.area.height);
        const auto albedo = noise(random, c.sourceW, c.sourceH), relief = noise(random, c.sourceW, c.sourceH);
        const auto start = noise(random, 128, 128);
        // The whole textures are compared at the end, so starting all four from the same noise
        // also exposes a write outside the area.
        engine::Texture merged = *start, plain = *start, mergedN = *start, plainN = *start;
        // One base layer, then two blended over it, with no reset between them.
        for (bool first : {true, false, false}) {
            // Red can reach 1.2 + 0.2 = 1.4 or fall to -0.2, and alpha can fall to -0.1, so the
            // clamping is exercised at both ends.
            const engine::Color mask{random.range(0.0f, 1.2f), random.range(0.0f, 1.0f),
                                     random.range(0.0f, 1.0f), random.range(0.0f, 1.0f)};
            const engine::Color add{random.range(-0.2f, 0.2f), random.range(0.0f, 0.3f), 0,
                                    random.range(-0.1f, 0.1f)};
            ZELTextureMerge::Compose(merged, c.area, *albedo, mask, add, first);
            plainCompose(plain, c.area, *albedo, mask, add, first);
            const engine::Texture* normals = random.range(0, 3) == 0 ? nullptr : relief.get();
            ZELTextureMerge::ComposeNormals(mergedN, c.area, normals, *albedo, mask.a, add.a, first);
            plainComposeNormals(plainN, c.area, normals, *albedo, mask.a, add.a, first);
        }
        EXPECT_EQ(merged.face(), plain.face());
        EXPECT_EQ(mergedN.face(), plainN.face());
    }
}

TEST(TextureMerge, FillSetsEveryTexelOfTexturesOfAnySize) {
    // Texel counts of 1, 3 and 35 would show a fill that works in blocks and misses the remainder.
    for (const auto [w, h] : {std::pair{1, 1}, {3, 1}, {7, 5}, {64, 64}}) {
        engine::Texture t(w, h);
        ZELTextureMerge::Fill(t, {128, 128, 255, 255});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(t.getPixel(x, y), (engine::Color32{128, 128, 255, 255})) << w << "x" << h;
    }
}

using NormalAtlasKept = AvatarFixture;

/// The first material's normal atlas, or null.
std::shared_ptr<engine::Texture> normalAtlas(const ZELData& data) {
    const auto& m = data.generatedMaterials.front();
    // Atlases follow the order of an overlay's textureList, where the test below puts normals
    // second. A material with a single atlas has no normals.
    return m.atlases.size() > 1 ? m.atlases[1] : nullptr;
}

TEST_F(NormalAtlasKept, ByAChangeOfColoursOnlyAndMadeAgainWhenCoverageOrOverlaysChange) {
    // One normal map under the slots' first overlays, another on the overlays above them.
    const std::string normalsFile = "test/kept-normals.png", overFile = "test/kept-normals-over.png";
    ZELTextureMerge::RegisterOverlayTexture(normalsFile, engine::Texture::solid({200, 100, 230, 255}, 64));
    ZELTextureMerge::RegisterOverlayTexture(overFile, engine::Texture::solid({60, 170, 220, 255}, 64));
    auto* a = addAvatar("HumanFemale");
    ASSERT_GT(buildAll(), 0);
    ZELData& data = *a->zelData;
    // Every overlay brings normals, so the material has a normal atlas.
    OverlayData* blended = nullptr;
    for (const auto& slot : data.zelRecipe.slotDataList)
        if (slot)
            for (size_t i = 0; i < slot->overlayList->size(); ++i) {
                OverlayData& o = *(*slot->overlayList)[i];
                // The asset is copied before its list is changed, so other holders of the same
                // asset keep theirs.
                auto asset = std::make_shared<OverlayDataAsset>(*o.asset);
                asset->textureList.resize(1);
                asset->textureList.push_back(i == 0 ? normalsFile : overFile);
                o.asset = asset;
                // Each overlay gets colour data of its own, so changing the blended one's mask
                // later leaves the rest alone.
                o.colorData = std::make_shared<OverlayColorData>(1);
                // An upper overlay is needed: a first layer's normals are copied whole, so its
                // alpha would not show in them.
                if (i > 0 && !blended) blended = &o;
            }
    ASSERT_TRUE(blended) << "a slot with a second overlay";
    data.Dirty(false, true, false);
    ASSERT_GT(buildAll(), 0);
    // Holding the pointer keeps this atlas alive, so a new one cannot appear at the same address
    // and pass for it.
    const auto first = normalAtlas(data);
    ASSERT_TRUE(first);
    const std::uint64_t version = first->version();

    // Another albedo colour: the same normal atlas, untouched.
    blended->colorData->channelMask[0] = {0.2f, 0.9f, 0.4f, 1.0f};
    data.Dirty(false, true, false);
    ASSERT_GT(buildAll(), 0);
    EXPECT_EQ(normalAtlas(data), first);
    EXPECT_EQ(first->version(), version) << "a kept atlas is not sent to the GPU again";
    EXPECT_EQ(data.generatedMaterials.front().material->getTexture("_BumpMap"), first);

    // Less coverage of the blended overlay: made again, and equal to what a fresh avatar of
    // the same recipe gets.
    blended->colorData->channelMask[0].a = 0.25f;
    // The mask's alpha scales the blend weight of the normals. Where the albedo is opaque, red
    // goes from 60 at full weight to 200 + (60 - 200) * 0.25 = 165.
    data.Dirty(false, true, false);
    ASSERT_GT(buildAll(), 0);
    const auto remade = normalAtlas(data);
    ASSERT_TRUE(remade);
    EXPECT_NE(remade, first);
    EXPECT_NE(remade->face(), first->face());
    for (auto& m : data.generatedMaterials)
        m.normalLayers.reset();
    // With the layer records reset there is nothing to match against, so the same recipe must give
    // a new atlas with equal bytes.
    data.Dirty(false, true, false);
    ASSERT_GT(buildAll(), 0);
    EXPECT_NE(normalAtlas(data), remade) << "nothing to keep: made from nothing";
    EXPECT_EQ(normalAtlas(data)->face(), remade->face());

    // A normal map painted anew under the same name: made again.
    const auto before = normalAtlas(data);
    ZELTextureMerge::RegisterOverlayTexture(normalsFile, engine::Texture::solid({90, 160, 240, 255}, 64));
    data.Dirty(false, true, false);
    ASSERT_GT(buildAll(), 0);
    EXPECT_NE(normalAtlas(data), before);
    EXPECT_NE(normalAtlas(data)->face(), before->face());
}

} // namespace
