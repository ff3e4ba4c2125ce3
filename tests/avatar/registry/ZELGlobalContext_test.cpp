/*
 * Checks the context component through which the avatar code finds races, slots, overlays and
 * recipes. The context stores nothing the tests look at by itself: what is added through it or
 * straight to the indexer comes back through its lookups. The indexer is a static setting of the
 * class, so the fixture installs its own before creating the context and removes it after each
 * test. The tests then cover lookups by name and by hash, the errors for absent assets, what new
 * instances share, and how recipes are matched to races.
 */
#include "avatar/core/ZELExceptions.h"
#include "avatar/core/ZELUtils.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "avatar/registry/ZELGlobalContext.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace avatar;

namespace {

// Builds either a wardrobe recipe or a collection, as both have these three fields. An empty race
// list stands for no restriction.
template <class T>
std::shared_ptr<T> recipe(const std::string& name, const std::string& slot, std::vector<std::string> races) {
    auto r = std::make_shared<T>();
    r->name = name;
    r->wardrobeSlot = slot;
    r->compatibleRaces = std::move(races);
    return r;
}

/// A context over a small indexer of its own: two races (the DCS one cross-compatible with
/// the plain one), one slot, one overlay with three channels, and some wardrobe recipes.
struct ContextFixture : ::testing::Test {
    testing_support::TestEngine engine;
    ZELAssetIndexer indexer;
    ZELGlobalContext* context = nullptr;

    void SetUp() override {
        // Has to come before the assets are added, so that they land in this small indexer and not
        // in the process-wide one.
        ZELGlobalContext::SetIndexer(&indexer);
        context = engine.createObject("Context")->addComponent<ZELGlobalContext>();
        auto male = std::make_shared<RaceData>();
        male->raceName = "HumanMale";
        context->AddRace(male);
        auto dcs = std::make_shared<RaceData>();
        dcs->raceName = "HumanMaleDCS";
        // The relation is one-way: the DCS race accepts recipes of the plain race, but not the
        // reverse.
        dcs->crossCompatibleRaces = {"HumanMale"};
        context->AddRace(dcs);
        auto slot = std::make_shared<SlotDataAsset>();
        slot->slotName = "MaleTorso";
        context->AddSlotAsset(slot);
        auto overlay = std::make_shared<OverlayDataAsset>();
        overlay->overlayName = "MaleBody01";
        overlay->rect = {0, 0, 256, 128};
        overlay->colorData = OverlayColorData(3);
        // A distinct value in channel 1 lets the tint test notice if the additive masks get reset.
        overlay->colorData.channelAdditiveMask[1] = {0.1f, 0.2f, 0.3f, 0.4f};
        context->AddOverlayAsset(overlay);
        indexer.AddAsset("Shirt", "", recipe<ZELWardrobeRecipe>("Shirt", "Chest", {"HumanMale"}));
        // Shares its name with the recipe above on purpose, so a lookup by name has to choose
        // between the two types.
        indexer.AddAsset("Shirt", "", recipe<ZELWardrobeCollection>("Shirt", "", {}));
        indexer.AddAsset("Outfit", "", recipe<ZELWardrobeCollection>("Outfit", "", {}));
        indexer.AddAsset("Jeans", "", recipe<ZELWardrobeRecipe>("Jeans", "Legs", {"HumanMaleDCS"}));
        indexer.AddAsset("Cap", "", recipe<ZELWardrobeRecipe>("Cap", "Hair", {}));
        indexer.AddAsset("Dress", "", recipe<ZELWardrobeRecipe>("Dress", "Chest", {"HumanFemale"}));
        indexer.AddAsset("Vest", "", recipe<ZELWardrobeRecipe>("Vest", "Chest", {"HumanMaleDCS"}));
    }
    // The indexer is a member of the fixture and is destroyed with it, so the static pointer must
    // not outlast the test.
    void TearDown() override { ZELGlobalContext::SetIndexer(nullptr); }
};

} // namespace

TEST_F(ContextFixture, BecomesTheCurrentContextAtItsFirstFrame) {
    // The instance is static and may still be set from an earlier test, so it is cleared to show
    // that the first frame, not the creation, sets it.
    ZELContextBase::instance.reset();
    EXPECT_FALSE(ZELContextBase::instance);
    engine.frames(1);
    EXPECT_EQ(ZELContextBase::instance.get(), context);
    auto* later = engine.createObject("Later")->addComponent<ZELGlobalContext>();
    engine.frames(1);
    EXPECT_EQ(ZELContextBase::instance.get(), later);
}

TEST_F(ContextFixture, RacesByNameAndTheUnsupportedHashLookups) {
    EXPECT_EQ(context->GetRace("HumanMale")->raceName, "HumanMale");
    EXPECT_EQ(context->HasRace("HumanMaleDCS")->raceName, "HumanMaleDCS");
    EXPECT_EQ(context->GetRace("humanmale"), nullptr) << "names are compared exactly";
    EXPECT_EQ(context->GetAllRaces().size(), 2u);
    EXPECT_EQ(context->GetAllRacesBase().size(), 2u);

    const std::int32_t hash = ZELUtils::StringToHash("HumanMale");
    // Returns the text of the expected exception. The fallback "no error" keeps a call that
    // doesn't throw apart from one that throws with an empty message, as HasRace does with a hash.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const NotImplementedException& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { context->HasRace(hash); }), "");
    EXPECT_EQ(message([&] { context->GetRace(hash); }), "GetRace(int nameHash)");
    EXPECT_EQ(message([&] { context->GetRaceWithUpdate(hash, true); }), "ZELGlobalContext.GetRaceWithUpdate");
}

TEST_F(ContextFixture, MissingSlotsAndOverlaysRaiseNamingTheAsset) {
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const ZELResourceNotFoundException& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { context->InstantiateSlot("Nope"); }),
              "ZELGlobalContext: Unable to find SlotDataAsset: Nope");
    // The explicit integer type picks the overload that takes a hash, and the message then shows
    // the number because there is no name to give.
    EXPECT_EQ(message([&] { context->InstantiateSlot(std::int32_t{-42}); }),
              "ZELGlobalContext: Unable to find SlotDataAsset: -42");
    EXPECT_EQ(message([&] { context->InstantiateOverlay("Nope", engine::Color::red()); }),
              "ZELGlobalContext: Unable to find OverlayDataAsset: Nope");
    EXPECT_EQ(message([&] { context->InstantiateOverlay(std::int32_t{7}); }),
              "ZELGlobalContext: Unable to find OverlayDataAsset: 7");
    EXPECT_FALSE(context->HasSlot("Nope"));
    EXPECT_TRUE(context->HasSlot(ZELUtils::StringToHash("MaleTorso")));
    EXPECT_TRUE(context->HasOverlay(ZELUtils::StringToHash("MaleBody01")));
}

TEST_F(ContextFixture, SlotsMadeWithOneOverlayListShareIt) {
    SlotDataPtr torso = context->InstantiateSlot("MaleTorso");
    // Passing the list in makes both slots point to the same one, so the overlay added to the
    // torso below shows up here too. The slot created without a list gets its own and stays empty.
    SlotDataPtr hands = context->InstantiateSlot(ZELUtils::StringToHash("MaleTorso"), torso->overlayList);
    SlotDataPtr own = context->InstantiateSlot("MaleTorso");
    EXPECT_NE(torso, hands) << "each call makes a new instance";
    torso->AddOverlay(context->InstantiateOverlay("MaleBody01"));
    ASSERT_EQ(hands->overlayList->size(), 1u);
    EXPECT_EQ(hands->overlayList->at(0)->overlayName(), "MaleBody01");
    EXPECT_TRUE(own->overlayList->empty());
}

TEST_F(ContextFixture, OverlayWithColourChangesOnlyMaskChannelZero) {
    OverlayDataPtr plain = context->InstantiateOverlay("MaleBody01");
    OverlayDataPtr tinted = context->InstantiateOverlay("MaleBody01", engine::Color::red());
    EXPECT_EQ(tinted->rect, engine::Rect(0, 0, 256, 128));
    ASSERT_EQ(tinted->colorData->channelCount(), 3);
    EXPECT_EQ(tinted->colorData->color(), engine::Color::red());
    // Channel 0 carries the tint, so channels 1 and 2 must match the untinted overlay.
    for (int c = 1; c < 3; ++c)
        EXPECT_EQ(tinted->colorData->channelMask[c], plain->colorData->channelMask[c]);
    EXPECT_EQ(tinted->colorData->channelAdditiveMask, plain->colorData->channelAdditiveMask);
    // Compares the pointers, not the contents: with shared data, tinting one instance would
    // recolour the other.
    EXPECT_NE(tinted->colorData, plain->colorData) << "instances do not share colour data";
}

TEST_F(ContextFixture, RecipesPreferWardrobeRecipesOverCollections) {
    EXPECT_TRUE(context->HasRecipe("Outfit"));
    // A name that exists only as a collection is known to HasRecipe but doesn't count as available
    // here, while Shirt does because it also exists as a wardrobe recipe.
    EXPECT_FALSE(context->CheckRecipeAvailability("Outfit"));
    EXPECT_TRUE(context->CheckRecipeAvailability("Shirt"));
    EXPECT_NE(dynamic_cast<ZELWardrobeRecipe*>(context->GetRecipe("Shirt", false).get()), nullptr);
    EXPECT_NE(dynamic_cast<ZELWardrobeCollection*>(context->GetBaseRecipe("Outfit", true).get()), nullptr);
    // From here on, lookups with nothing to return answer with null, an empty string or an empty
    // list and don't throw.
    EXPECT_EQ(context->GetRecipe("Nope", false), nullptr);
    EXPECT_EQ(context->GetCharacterRecipe("Shirt"), "");
    EXPECT_TRUE(context->GetRecipeFiles().empty());
    EXPECT_EQ(context->GetDNA("Nope"), nullptr);
    EXPECT_EQ(context->GetAnimatorController("Nope"), nullptr);
    EXPECT_TRUE(context->GetAllAnimatorControllers().empty());
}

TEST_F(ContextFixture, RecipesForARaceIncludeItsCrossCompatibleRaces) {
    const auto male = context->GetRecipes("HumanMale");
    // Only Shirt fits: Vest is for the DCS race and Dress for HumanFemale. The collection named
    // Shirt has no wardrobe slot and isn't counted.
    EXPECT_EQ(male.at("Chest").size(), 1u);
    EXPECT_EQ(male.count("Legs"), 0u);
    EXPECT_EQ(male.at("Hair").size(), 1u) << "a recipe without races suits every race";

    const auto dcs = context->GetRecipes("HumanMaleDCS");
    // Shirt comes in through the cross-compatible plain race and Vest through the race itself. The
    // vectors are compared whole, so the order matters as well.
    EXPECT_EQ(context->GetRecipeNamesForRaceSlot("HumanMaleDCS", "Chest"),
              (std::vector<std::string>{"Shirt", "Vest"}));
    EXPECT_EQ(dcs.at("Legs").size(), 1u);
    EXPECT_EQ(context->GetRecipesForRaceSlot("HumanMaleDCS", "Chest").size(), 2u);
    EXPECT_TRUE(context->GetRecipeNamesForRaceSlot("HumanMaleDCS", "Feet").empty());
}

TEST_F(ContextFixture, RebuildingTheIndexKeepsEveryAsset) {
    const size_t before = indexer.ItemCount();
    // These assets were added in memory and have no file to be read from again, so the rebuild has
    // to carry them over itself.
    context->ValidateDictionaries();
    EXPECT_EQ(indexer.ItemCount(), before);
    EXPECT_TRUE(context->HasSlot("MaleTorso"));
    indexer.AddAsset<SlotDataAsset>("Absent", "", nullptr);
    EXPECT_EQ(indexer.ItemCount(), before) << "an absent asset is skipped";
}
