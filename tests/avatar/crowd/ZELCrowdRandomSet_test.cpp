/*
 * Checks how a crowd random set, given as JSON, becomes slots and overlay colours on an avatar. A
 * test builds the JSON with the small helpers, and apply parses it and dresses the fixture's
 * ZELData with known skin, hair and shine colours, a keyword set and scripted draws. The
 * assertions read the recipe back by position, since the index in slotDataList is the index of the
 * slot element even when an element was skipped. One test walks the sets held by ZELCrowdSets
 * instead, and the type inference of CrowdOverlayData is checked alone, without the fixture.
 */
#include "avatar/core/ZELExceptions.h"
#include "avatar/crowd/ZELCrowdRandomSet.h"
#include "avatar/crowd/ZELCrowdSets.h"
#include "engine/core/Folders.h"
#include "tests/avatar/core/AvatarFixture.h"
#include "tests/avatar/crowd/ScriptedRandom.h"

using namespace avatar;
using testing_support::ScriptedRandom;

namespace {

// The skin, hair and shine colours all differ, so an assertion can tell which of them reached an
// overlay.
struct CrowdSetTest : testing_support::AvatarFixture {
    ZELData* data = nullptr;
    // Left unscripted it picks the first candidate and the middle of a float range, so a test
    // scripts it only when the choice matters.
    ScriptedRandom random;
    engine::Color skin{0.8f, 0.6f, 0.5f, 1}, hair{0.4f, 0.2f, 0.1f, 1}, shine{0.1f, 0.1f, 0.1f, 0.3f};

    void SetUp() override {
        AvatarFixture::SetUp();
        data = eng.createObject("Avatar")->addComponent<ZELData>();
    }
    // Goes through FromJson rather than filling the structs by hand, so the parser and its
    // defaults are under test too. The avatar is the same for repeated calls within one test.
    void apply(const engine::Json& set, std::set<std::string> keywords = {}) {
        ZELCrowdRandomSet::Apply(*data, ZELCrowdRandomSet::FromJson(set)->data, skin, hair, shine, keywords,
                                 *ZELContextBase::instance, random);
    }
    // Null for a skipped element; at() throws when the recipe has no such position.
    SlotData* slot(size_t i) { return data->zelRecipe.slotDataList.at(i).get(); }
    // Needs a filled position, because the slot is dereferenced without a null check.
    OverlayData& overlay(size_t s, size_t o) { return *slot(s)->overlayList->at(o); }
};

engine::Json set(engine::Json elements) {
    return {{"type", "ZELCrowdRandomSet"},
            {"name", "Test"},
            {"data", {{"raceID", "HumanMaleDCS"}, {"slotElements", elements}}}};
}
// An empty requirement or condition does not restrict the element. A requirement names a slot or
// overlay already chosen; a condition is matched against the keywords, with "!" for absence.
engine::Json element(engine::Json slots, std::string requirement = "", std::string condition = "") {
    return {{"possibleSlots", slots}, {"requirement", requirement}, {"condition", condition}};
}
// Makes a single overlay element, so one overlay is drawn from the whole list. To stack several
// overlays on a slot, a test needs several elements.
engine::Json overlays(engine::Json possible) {
    return engine::Json::array({{{"possibleOverlays", possible}}});
}

TEST_F(CrowdSetTest, RequirementsConditionsAndSharedListsDecideTheSlotPositions) {
    apply(set({element({{{"slotID", "MaleTorso"},
                         {"overlayElements",
                          overlays({{{"overlayID", "MaleBody01"}, {"overlayType", "Skin"}}})}}}),
               // Requires an overlay chosen above: applied, and shares the torso's list.
               element({{{"slotID", "MaleHands"},
                         {"useSharedOverlayList", true},
                         {"overlayListSource", 0},
                         {"overlayElements",
                          overlays({{{"overlayID", "MaleShirt01"}, {"overlayType", "Color"}}})}}},
                       "MaleBody01"),
               // Requires a slot chosen only later: skipped.
               element({{{"slotID", "MaleEyes"}}}, "MaleJeans01"),
               element({{{"slotID", "MaleInnerMouth"}}}, "", "!old"),
               element({{{"slotID", "MaleFeet"}}}, "", "old"), element({{{"slotID", ""}}}),
               element(engine::Json::array()), element({{{"slotID", "MaleJeans01"}}})}),
          {"young"});
    // Eight elements give eight positions: the skipped ones leave null instead of moving the later
    // ones up. Sources such as overlayListSource 0 count on these fixed indices.
    ASSERT_EQ(data->zelRecipe.slotDataList.size(), 8u);
    EXPECT_EQ(slot(0)->slotName(), "MaleTorso");
    EXPECT_EQ(slot(1)->slotName(), "MaleHands");
    // Compares the list pointers, so a copy with equal contents would fail here.
    EXPECT_EQ(slot(1)->overlayList, slot(0)->overlayList);
    // The torso brought MaleBody01, and the hands appended MaleShirt01 to the same list, so the
    // shirt shows up on the torso as well.
    ASSERT_EQ(slot(0)->overlayList->size(), 2u);
    EXPECT_EQ(overlay(0, 1).overlayName(), "MaleShirt01");
    EXPECT_EQ(slot(2), nullptr);
    EXPECT_EQ(slot(3)->slotName(), "MaleInnerMouth");
    // The keywords hold only "young", so "old" fails here while "!old" passed for position 3.
    EXPECT_EQ(slot(4), nullptr);
    // An empty slotID means that nothing is worn, and an element without candidates (position 6)
    // ends the same way.
    EXPECT_EQ(slot(5), nullptr);
    EXPECT_EQ(slot(6), nullptr);
    EXPECT_EQ(slot(7)->slotName(), "MaleJeans01");
}

TEST_F(CrowdSetTest, RandomOverlayDrawsShineMetallicThenEachChannelInOrder) {
    // Choice 1 of the two slots takes MaleTorso, and choice 0 takes its one overlay. A single
    // candidate still uses up a draw ("i:0-1"), so scripts must count it.
    random.choices = {1, 0};
    random.fractions = {0.5f, 1.0f, 0.0f, 0.25f, 0.5f, 1.0f};
    apply(set({element({{{"slotID", "MaleEyes"}},
                        {{"slotID", "MaleTorso"},
                         {"overlayElements", overlays({{{"overlayID", "MaleShirt01"},
                                                        {"minRGB", {0.2, 0.2, 0.2, 0.5}},
                                                        {"maxRGB", {0.6, 1.0, 1.0, 1.0}}}})}}})}));
    // The order is part of the contract: moving a draw would give each later value another
    // fraction and change every seeded crowd.
    EXPECT_EQ(random.draws, (std::vector<std::string>{"i:0-2", "i:0-1", "f:0.05-0.25", "f:0.1-0.3",
                                                      "f:0.2-0.6", "f:0.2-1", "f:0.2-1", "f:0.5-1"}));
    const OverlayColorData& c = *overlay(0, 0).colorData;
    EXPECT_EQ(slot(0)->slotName(), "MaleTorso");
    EXPECT_NEAR(c.color().r, 0.2f, 1e-6f);
    // Green is 0.2 + (1.0 - 0.2) x 0.25 = 0.4. Each channel has its own fraction, so the result
    // need not lie on the line between the two colours.
    EXPECT_NEAR(c.color().g, 0.4f, 1e-6f);
    EXPECT_NEAR(c.color().b, 0.6f, 1e-6f);
    EXPECT_NEAR(c.color().a, 1.0f, 1e-6f);
    // Red holds the second draw, 0.1 + 0.2 x 1.0 = 0.3, and alpha the first, 0.05 + 0.2 x 0.5 =
    // 0.15.
    EXPECT_NEAR(c.channelAdditiveMask[2].r, 0.3f, 1e-6f);
    EXPECT_NEAR(c.channelAdditiveMask[2].a, 0.15f, 1e-6f);
}

TEST_F(CrowdSetTest, EachOverlayTypeGivesItsColour) {
    // Wraps the fields as a one-element array; the [0] at each use takes the element out again, so
    // that six of them can stand side by side on one slot.
    auto o = [](engine::Json fields) { return engine::Json::array({{{"possibleOverlays", {fields}}}}); };
    const engine::Json grey = {0.3, 0.3, 0.3, 1};
    apply(set({element(
        {{{"slotID", "MaleTorso"},
          {"overlayElements",
           {o({{"overlayID", "MaleBody01"}, {"overlayType", "Skin"}})[0],
            o({{"overlayID", "MaleHair01"}, {"overlayType", "Hair"}, {"hairColorMultiplier", 0.5}})[0],
            o({{"overlayID", "MaleShirt01"}, {"overlayType", "Texture"}})[0],
            o({{"overlayID", "MaleUnderwear01"}, {"minRGB", grey}, {"maxRGB", grey}})[0],
            o({{"overlayID", "MaleBeard01"}, {"useHairColor", true}})[0],
            o({{"overlayID", "MaleBeard02"}, {"overlayType", 9}, {"minRGB", grey}})[0]}}}})}));
    EXPECT_EQ(overlay(0, 0).colorData->color(), skin);
    EXPECT_EQ(overlay(0, 0).colorData->channelAdditiveMask[2], shine);
    // The multiplier 0.5 halves red, green and blue of the hair colour but leaves alpha at 1.
    EXPECT_EQ(overlay(0, 1).colorData->color(), (engine::Color{0.2f, 0.1f, 0.05f, 1}));
    EXPECT_EQ(overlay(0, 2).colorData->color(), engine::Color::white());
    EXPECT_EQ(overlay(0, 3).colorData->color(), (engine::Color{0.3f, 0.3f, 0.3f, 1})); // inferred Color
    EXPECT_EQ(overlay(0, 4).colorData->color(), (engine::Color{0.4f, 0.2f, 0.1f, 1})); // inferred Hair, x1
    // A type number outside the known ones survives parsing. It is reported once and falls back to
    // minRGB.
    EXPECT_EQ(overlay(0, 5).colorData->color(), (engine::Color{0.3f, 0.3f, 0.3f, 1}));
    EXPECT_EQ(eng.log().count("Unknown RandomSet overlayType: 9"), 1);
}

TEST(CrowdOverlayData, UpdateVersionInfersTheTypeOfUntypedData) {
    const engine::Color red{1, 0, 0, 1}, white = engine::Color::white();
    struct Case {
        bool skin, hair;
        engine::Color min, max;
        // The rows follow the precedence: skin wins over hair, and both win over the colours.
        // Without either flag, equal colours mean Texture when white and Color otherwise, and
        // different colours mean Random.
        OverlayType expected;
    } cases[] = {{true, true, red, white, OverlayType::Skin},
                 {false, true, red, white, OverlayType::Hair},
                 {false, false, white, white, OverlayType::Texture},
                 {false, false, red, red, OverlayType::Color},
                 {false, false, red, white, OverlayType::Random}};
    for (const auto& c : cases) {
        CrowdOverlayData o;
        o.useSkinColor = c.skin, o.useHairColor = c.hair, o.minRGB = c.min, o.maxRGB = c.max;
        o.UpdateVersion();
        EXPECT_EQ(o.overlayType, c.expected);
    }
    // A type that is already set stays, even though the skin flag would lead to Skin for untyped
    // data.
    CrowdOverlayData typed;
    typed.overlayType = OverlayType::Random;
    typed.useSkinColor = true;
    typed.UpdateVersion();
    EXPECT_EQ(typed.overlayType, OverlayType::Random);
}

TEST_F(CrowdSetTest, ChannelUseWritesTheColourOrItsInverseIntoTheChannel) {
    // With minRGB equal to maxRGB the colour is fixed, so the channel shows only what
    // colorChannelUse does to it.
    auto over = [](std::string id, engine::Json colour, std::string use) {
        return engine::Json{{"possibleOverlays",
                             {{{"overlayID", id},
                               {"overlayType", "Color"},
                               {"minRGB", colour},
                               {"maxRGB", colour},
                               {"colorChannelUse", use},
                               {"colorChannel", 1}}}}};
    };
    apply(set({element({{{"slotID", "MaleTorso"},
                         {"overlayElements",
                          {over("MaleShirt01", {0, 0, 0, 1}, "InverseColor"),
                           over("MaleUnderwear01", {1, 1, 1, 0.5}, "InverseColor"),
                           over("MaleBody01", {0.2, 0.4, 0.6, 0.5}, "Color")}}}})}));
    // Black has no direction to invert and comes out as the unit diagonal: 1 / sqrt(3) = 0.577,
    // and 0.577 x 255 rounds to 147. Comparing as Color32 absorbs the float error.
    EXPECT_EQ(engine::toColor32(overlay(0, 0).colorData->channelMask[1]),
              (engine::Color32{147, 147, 147, 255}));
    // White inverts to the unit diagonal times its length: white again; alpha is 0.5 x 0.5.
    EXPECT_EQ(engine::toColor32(overlay(0, 1).colorData->channelMask[1]),
              (engine::Color32{255, 255, 255, 64}));
    // The plain use keeps the colour (0.2 x 255 = 51) but squares alpha as well: 0.5 x 0.5 x 255
    // rounds to 64.
    EXPECT_EQ(engine::toColor32(overlay(0, 2).colorData->channelMask[1]),
              (engine::Color32{51, 102, 153, 64}));
}

TEST_F(CrowdSetTest, AnOverlayWithFewerThanThreeChannelsGetsNoShine) {
    // Shine is written to channelAdditiveMask[2], which one channel does not have. The asset must
    // be registered before apply, because the set refers to it by name.
    auto flat = std::make_shared<OverlayDataAsset>();
    flat->overlayName = "CrowdTestFlat";
    flat->colorData = OverlayColorData(1);
    ZELContextBase::instance->AddOverlayAsset(flat);
    apply(set({element(
        {{{"slotID", "MaleTorso"},
          {"overlayElements", overlays({{{"overlayID", "CrowdTestFlat"}, {"overlayType", "Skin"}}})}}})}));
    // The count stays at 1, so the channels are not extended to make room for the shine.
    EXPECT_EQ(overlay(0, 0).colorData->channelCount(), 1);
    EXPECT_EQ(overlay(0, 0).colorData->color(), skin);
}

TEST_F(CrowdSetTest, BadSourcesAndMissingAssets) {
    // Element 0 names itself as the source, and no earlier slot exists to share with. The error is
    // logged, and the slot still ends up with a usable list.
    apply(set(
        {element({{{"slotID", "MaleTorso"}, {"useSharedOverlayList", true}, {"overlayListSource", 0}}})}));
    EXPECT_EQ(eng.log().count("ZEL Crowd: Invalid overlayListSource for MaleTorso"), 1);
    EXPECT_TRUE(slot(0)->overlayList);
    // Unlike a bad source, an unknown slot or overlay name aborts the whole call with an
    // exception.
    EXPECT_THROW(apply(set({element({{{"slotID", "NoSuchSlot"}}})})), ZELResourceNotFoundException);
    EXPECT_THROW(apply(set({element({{{"slotID", "MaleTorso"},
                                      {"overlayElements", overlays({{{"overlayID", "NoSuchOverlay"}}})}}})})),
                 ZELResourceNotFoundException);
}

TEST_F(CrowdSetTest, EveryCommittedSetNamesOnlyShippedRacesSlotsAndOverlays) {
    const auto sets = ZELCrowdSets::Instance().All();
    // Without this bound the loops below would pass on an empty registry.
    ASSERT_GE(sets.size(), 2u);
    auto& context = *ZELContextBase::instance;
    for (const auto& s : sets) {
        EXPECT_TRUE(context.GetRace(s->data.raceID)) << s->name;
        for (const auto& e : s->data.slotElements)
            for (const auto& sl : e.possibleSlots) {
                // Empty names are legal entries that wear nothing, so there is no asset to look
                // up.
                if (!sl.slotID.empty()) {
                    EXPECT_TRUE(context.HasSlot(sl.slotID)) << s->name << ": " << sl.slotID;
                }
                for (const auto& oe : sl.overlayElements)
                    for (const auto& o : oe.possibleOverlays)
                        if (!o.overlayID.empty()) {
                            EXPECT_TRUE(context.HasOverlay(o.overlayID)) << s->name << ": " << o.overlayID;
                        }
            }
        // Whatever is drawn, a pass over the set succeeds.
        for (int i = 0; i < 3; ++i) {
            // ScriptedRandom limits a choice to the last candidate, so the passes take the first,
            // second and third entry or the last one of shorter lists. Assigning the script anew
            // drops what the pass before left over.
            random.choices = {i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i, i};
            EXPECT_NO_THROW(ZELCrowdRandomSet::Apply(*data, s->data, skin, hair, shine, {}, context, random))
                << s->name;
        }
    }
}

} // namespace
