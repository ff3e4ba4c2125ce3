#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/core/ZELTextureMerge.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "tests/avatar/core/AvatarFixture.h"

#include <algorithm>
#include <optional>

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
    // The generated overlays bring normal maps: the material samples a normal atlas and every
    // level's mesh carries the tangents it is decoded with.
    EXPECT_TRUE(renderers.front()->sharedMaterial()->getTexture("_BumpMap"));
    ASSERT_FALSE(a->zelData->meshLevels.empty());
    for (const auto& level : a->zelData->meshLevels.front().levels)
        EXPECT_EQ(level->tangents.size(), level->vertices.size()) << level->name;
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

/// The overlay names of the avatar's slot `slot`, or none when it has no such slot.
std::optional<std::vector<std::string>> overlaysOf(const ZELData& data, const std::string& slot) {
    for (const auto& s : data.zelRecipe.slotDataList)
        if (s && s->slotName() == slot) {
            std::vector<std::string> names;
            for (const auto& o : *s->overlayList)
                names.push_back(o->overlayName());
            return names;
        }
    return std::nullopt;
}

// What wearing items does to the built recipe: a garment painted on the body reaches every body
// slot its overlay paints, garments on one slot stack, the skin stays the first layer of every
// body slot (a cut-out garment alone would leave the rest of the slot see-through), and only
// closed shoes hide the feet.
TEST_F(DynamicCharacterAvatarTest, GarmentsCoverWhatTheyPaintOverTheSkinAndOnlyClosedShoesHideTheFeet) {
    struct Case {
        const char* race;
        std::vector<std::string> wear;
        std::vector<std::pair<std::string, std::string>> shows; // slot, overlay on it
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {"HumanFemale",
         {"FemaleJeans1"},
         {{"FemaleTorso", "FemaleJeans01"}, {"FemaleLegs", "FemaleJeans01"}},
         {}},
        {"HumanFemale",
         {"FemaleShirt1", "FemaleJeans1"},
         {{"FemaleTorso", "FemaleShirt01"},
          {"FemaleTorso", "FemaleJeans01"},
          {"FemaleLegs", "FemaleJeans01"},
          {"FemaleHands", "FemaleShirt01"}},
         {}},
        {"HumanFemale", {"FemaleUnderwear1"}, {{"FemaleLegs", "FemaleUnderwear01"}}, {}},
        {"HumanMale",
         {"MaleUnderwear1"},
         {{"MaleLegs", "MaleUnderwear01"}, {"MaleTorso", "MaleUnderwear01"}},
         {}},
        {"HumanMale",
         {"MaleShirt1", "MaleJeans1"},
         {{"MaleTorso", "MaleShirt01"}, {"MaleJeans01", "MaleJeans01"}},
         {}},
        {"HumanFemale",
         {"FemaleSandals1"},
         {{"FemaleShoes01", "FemaleSandals01"}, {"FemaleFeet", "FemaleBody01"}},
         {}},
        {"HumanFemale", {"FemaleShoes1"}, {{"FemaleShoes01", "FemaleShoes01"}}, {"FemaleFeet"}},
        {"HumanMale", {"MaleBoots1"}, {{"MaleShoes01", "MaleBoots01"}}, {"MaleFeet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.race) + " " + c.wear.front() + (c.wear.size() > 1 ? " ..." : ""));
        auto* a = addAvatar(c.race);
        ASSERT_GT(buildAll(), 0);
        a->ClearSlots();
        for (const auto& item : c.wear) {
            const ZELTextRecipePtr r = a->Context().GetRecipe(item, false);
            ASSERT_TRUE(r) << item;
            ASSERT_TRUE(a->SetSlot(r)) << item;
        }
        a->BuildCharacter(true, false);
        ASSERT_GT(buildAll(), 0);
        const ZELData& data = *a->zelData;
        for (const auto& [slot, overlay] : c.shows) {
            const auto overlays = overlaysOf(data, slot);
            ASSERT_TRUE(overlays) << "no slot " << slot;
            EXPECT_TRUE(std::find(overlays->begin(), overlays->end(), overlay) != overlays->end())
                << slot << " without " << overlay;
        }
        for (const auto& slot : c.hidden)
            EXPECT_FALSE(overlaysOf(data, slot)) << slot << " is worn inside";
        const std::string sex = std::string(c.race) == "HumanFemale" ? "Female" : "Male";
        for (const char* part : {"Torso", "Hands", "Legs", "Feet"}) {
            const auto overlays = overlaysOf(data, sex + part);
            if (std::find(c.hidden.begin(), c.hidden.end(), sex + part) != c.hidden.end()) continue;
            ASSERT_TRUE(overlays) << sex + part << " is missing";
            ASSERT_FALSE(overlays->empty());
            EXPECT_EQ(overlays->front(), sex + "Body01") << sex + part << " starts from its skin";
        }
        eng.destroy(&a->sceneObject());
        ASSERT_GT(buildAll(), 0);
    }
}

// The women's jeans are painted down the whole leg, not only where the torso's piece of the
// thighs ends: their coverage over the legs' texture charts.
TEST_F(DynamicCharacterAvatarTest, TheWomensJeansArePaintedDownTheWholeLeg) {
    auto* a = addAvatar("HumanFemale");
    ASSERT_GT(buildAll(), 0);
    const SlotDataPtr legs = a->Context().InstantiateSlot("FemaleLegs");
    const OverlayDataPtr jeans = a->Context().InstantiateOverlay("FemaleJeans01");
    ASSERT_TRUE(legs && jeans);
    const auto albedo = ZELTextureMerge::LoadOverlayTexture(jeans->asset->textureList.front());
    const SkinnedMeshGeometry& m = legs->asset->meshData();
    size_t covered = 0, above = 0;
    for (size_t v = 0; v < m.vertexCount(); ++v) {
        if (m.positions[v].y < 0.12f) continue; // the ankles, where the hems end
        ++above;
        const int x = std::clamp(static_cast<int>(m.uvs[v].x * albedo->width()), 0, albedo->width() - 1);
        const int y =
            std::clamp(static_cast<int>((1 - m.uvs[v].y) * albedo->height()), 0, albedo->height() - 1);
        covered += albedo->getPixel(x, y).a > 128;
    }
    ASSERT_GT(above, 100u);
    EXPECT_GT(static_cast<double>(covered) / above, 0.95) << covered << " of " << above;
}

} // namespace
