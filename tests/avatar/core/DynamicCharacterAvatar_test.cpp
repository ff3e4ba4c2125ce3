#include "avatar/core/ZELDnaHumanoid.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "tests/avatar/core/AvatarFixture.h"

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

using DynamicCharacterAvatarTest = AvatarFixture;

TEST_F(DynamicCharacterAvatarTest, FirstFrameBuildsTheRaceDefaultWardrobeIntoASkinnedDressedMesh) {
    auto* a = addAvatar("HumanFemale");
    int created = 0, updated = 0;
    a->CharacterCreated->AddListener([&](ZELData&) { ++created; });
    a->CharacterUpdated->AddListener([&](ZELData&) { ++updated; });
    ASSERT_GT(buildAll(), 0);
    ASSERT_TRUE(a->zelData);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(a->GetWardrobeItemName("Chest"), "FemaleTshirt1");
    auto renderers = a->zelData->GetRenderers();
    ASSERT_FALSE(renderers.empty());
    const auto& mesh = *renderers.front()->sharedMesh;
    EXPECT_GT(mesh.vertices.size(), 100u);
    EXPECT_EQ(mesh.bindposes.size(), renderers.front()->bones.size());
    EXPECT_NO_THROW(mesh.validate());
    // Texture coordinates lie inside the atlas, and the atlas holds real pixels.
    for (const auto& uv : mesh.uv) {
        ASSERT_GE(uv.x, 0.0f);
        ASSERT_LE(uv.x, 1.0f);
    }
    auto atlas = renderers.front()->sharedMaterial()->mainTexture();
    ASSERT_TRUE(atlas);
    int opaque = 0;
    for (int y = 0; y < atlas->height(); y += 8)
        for (int x = 0; x < atlas->width(); x += 8)
            opaque += atlas->getPixel(x, y).a > 0;
    EXPECT_GT(opaque, 10);
    EXPECT_TRUE(a->transform().find("Root"));
}

TEST_F(DynamicCharacterAvatarTest, ChangeRaceDropsOnlyTheBodyColoursUnlessAskedToKeepThem) {
    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    for (const int options : {int(none), int(keepBodyColors)}) {
        SCOPED_TRACE(options);
        auto* a = addAvatar("HumanFemale");
        ASSERT_GT(buildAll(), 0);
        a->SetColor("Skin", red);    // in both base recipes
        a->SetColor("Eyebrow", red); // only in the old race's base recipe
        a->SetColor("Hair", green);  // only in the new race's base recipe
        a->SetColor("Shirt", blue);  // a wardrobe colour
        a->ChangeRace("HumanMale", options);
        ASSERT_EQ(a->zelData->zelRecipe.raceData->raceName, "HumanMale");
        const bool kept = options & keepBodyColors;
        ASSERT_TRUE(a->GetColor("Skin"));
        EXPECT_EQ(a->GetColor("Skin")->color(), kept ? red : white) << "the new race's own skin";
        EXPECT_EQ(a->GetColor("Eyebrow") != nullptr, kept);
        ASSERT_TRUE(a->GetColor("Hair"));
        EXPECT_EQ(a->GetColor("Hair")->color(), kept ? green : white);
        ASSERT_TRUE(a->GetColor("Shirt"));
        EXPECT_EQ(a->GetColor("Shirt")->color(), blue);
        EXPECT_EQ(a->zelData->zelRecipe.GetSharedColor("Shirt")->color(), blue) << "worn on the new race";
        eng.destroy(&a->sceneObject());
        ASSERT_GT(buildAll(), 0);
    }
}

} // namespace
