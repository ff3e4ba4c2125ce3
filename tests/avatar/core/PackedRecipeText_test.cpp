/*
 * Sends recipes through their text form and back and checks what survives, what is rounded and
 * what is refused. Packing turns a recipe into a record with a colour table and byte-sized DNA;
 * reading turns text of several versions into one universal record, which is then unpacked into a
 * recipe. The failure tests use a recipe with known contents and expect it unchanged after an
 * error. The last tests do the same through whole avatars, which save to and load from such text.
 */
#include "avatar/core/DynamicZELDna.h"
#include "avatar/core/PackedJson.h"
#include "avatar/core/PackedRecipeText.h"
#include "avatar/core/RecipeUnpacker.h"
#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/core/ZELExceptions.h"
#include "avatar/core/ZELPackedRecipeBase.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "tests/avatar/core/AvatarFixture.h"

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

struct PackedRecipeTextTest : AvatarFixture {
    // Valid only after the fixture's set-up, whose first frame makes the context current.
    ZELContextBase& context() { return *ZELContextBase::instance; }

    /// Text through the one reader into a recipe.
    ZELRecipe unpack(const std::string& text) { return RecipeUnpacker::Unpack(text, context(), "test"); }

    /// A recipe with the race, a shared colour and a humanoid DNA set, to see what a failed
    /// read leaves behind.
    ZELRecipe marked() {
        ZELRecipe r;
        r.SetRace(context().GetRace("HumanMale"));
        r.sharedColors.push_back(std::make_shared<OverlayColorData>(1));
        r.sharedColors.back()->name = "Kept";
        // 0.25 has an exact float value and never passes through bytes here, so it can later be
        // compared without a tolerance.
        r.AddDna(std::make_unique<ZELDnaHumanoid>()).SetValue(0, 0.25f);
        r.slotDataList.push_back(context().InstantiateSlot("FemaleTorso"));
        return r;
    }
    // The size checks stop the helper before it indexes an empty list. They end only this
    // function, so the calling test goes on with its next case.
    static void expectMarked(const ZELRecipe& r) {
        ASSERT_TRUE(r.raceData);
        EXPECT_EQ(r.raceData->raceName, "HumanMale");
        ASSERT_EQ(r.sharedColors.size(), 1u);
        EXPECT_EQ(r.sharedColors[0]->name, "Kept");
        ASSERT_EQ(r.GetAllDna().size(), 1u);
        EXPECT_EQ(r.GetAllDna()[0]->GetValue(0), 0.25f);
        ASSERT_EQ(r.slotDataList.size(), 1u);
    }
    // Runs both stages, reading the text and then applying the record. The recipe is handed only
    // to the second, but an error in either must leave it as it was.
    void unpackInto(ZELRecipe& r, const std::string& text) {
        ZELPackedRecipeBase::UnpackRecipe(r, PackedRecipeText::PackedLoadDCS(&context(), text), context());
    }
};

// Sets the mask of channel 0 only; further channels keep what the constructor gave them.
OverlayColorDataPtr colour(const std::string& name, engine::Color mask, int channels = 1) {
    auto c = std::make_shared<OverlayColorData>(channels);
    c->name = name;
    c->channelMask[0] = mask;
    return c;
}

} // namespace

TEST_F(PackedRecipeTextTest, BuiltAvatarRecipePacksAndUnpacksToTheSameSlotsSharedListsAndColours) {
    auto* a = addAvatar("HumanFemale");
    ASSERT_GT(buildAll(), 0);
    const ZELRecipe& built = a->zelData->zelRecipe;
    const ZELPackRecipe pack = ZELPackedRecipeBase::PackRecipeV3(built);
    // Empty positions are packed too. Dropping them would shift the positions by which one slot
    // refers to the overlays of another.
    ASSERT_EQ(pack.slotsV3->size(), built.slotDataList.size());

    const ZELRecipe back = unpack(PackedRecipeText::ToText(pack));
    ASSERT_EQ(back.slotDataList.size(), built.slotDataList.size());
    int shared = 0;
    for (std::size_t i = 0; i < built.slotDataList.size(); ++i) {
        const auto &s = built.slotDataList[i], &t = back.slotDataList[i];
        // Compares only whether both positions are filled or both empty.
        ASSERT_EQ(!s, !t) << i;
        if (!s) continue;
        EXPECT_EQ(t->slotName(), s->slotName());
        EXPECT_EQ(t->overlayScale, s->overlayScale);
        ASSERT_EQ(t->overlayList->size(), s->overlayList->size()) << s->slotName();
        for (std::size_t j = 0; j < i; ++j) {
            if (!built.slotDataList[j]) continue;
            // Compares the list pointers and not their contents: two slots that shared one list
            // must share one again, and two with equal but separate lists must stay separate.
            const bool before = built.slotDataList[j]->overlayList == s->overlayList;
            EXPECT_EQ(back.slotDataList[j]->overlayList == t->overlayList, before) << s->slotName();
            // Counts the shared pairs, so the test cannot pass on a recipe that shares nothing.
            shared += before;
        }
        for (std::size_t k = 0; k < s->overlayList->size(); ++k) {
            const auto &o = (*s->overlayList)[k], &p = (*t->overlayList)[k];
            EXPECT_EQ(p->overlayName(), o->overlayName());
            EXPECT_EQ(p->rect, o->rect);
            ASSERT_EQ(p->colorData->channelCount(), o->colorData->channelCount());
            for (int ch = 0; ch < o->colorData->channelCount(); ++ch)
                EXPECT_NEAR(p->colorData->channelMask[ch].r, o->colorData->channelMask[ch].r, 1.0f / 255);
        }
    }
    EXPECT_GT(shared, 0) << "the base recipe shares the torso's overlays with hands, legs and feet";
    ASSERT_EQ(back.sharedColors.size(), built.sharedColors.size());
    // A shared colour is one object for every overlay that names it.
    for (const auto& s : back.slotDataList)
        if (s)
            for (const auto& o : *s->overlayList)
                if (auto c = back.GetSharedColor(o->colorData->name)) {
                    EXPECT_EQ(c, o->colorData);
                }
    // A default set is made only to get the type hash under which the recipe stores its humanoid
    // DNA.
    ASSERT_TRUE(back.GetDna(ZELDnaHumanoid().DNATypeHash()));
}

// Three slot positions with four colours are packed into a table of three entries. Entry 0 is the
// shared skin, entry 1 the grey used twice, and entry 2 the skin with other values.
TEST_F(PackedRecipeTextTest, ColourTableReusesSharedAndEqualColoursAndRoundsDown) {
    ZELRecipe r;
    // Shared colours come first in the table, so sharedColorCount tells the reader which indices
    // mean a shared object.
    r.sharedColors = {colour("Skin", {0.5f, 1, 1, 1})};
    auto slot = context().InstantiateSlot("FemaleTorso");
    slot->overlayScale = 1.0f;
    auto other = context().InstantiateSlot("FemaleFace");
    other->overlayScale = 0.999f;
    for (const char* name : {"FemaleBody01", "FemaleUnderwear01", "FemaleShirt01"})
        slot->AddOverlay(context().InstantiateOverlay(name));
    (*slot->overlayList)[0]->colorData = colour("Skin", {0.5f, 1, 1, 1}); // equal to the shared one: reused
    (*slot->overlayList)[1]->colorData = colour("-", {0.2f, 0.2f, 0.2f, 1});
    (*slot->overlayList)[2]->colorData =
        colour("-", {0.2f, 0.2f, 0.2f, 1}); // equal unshared colour: same entry
    other->AddOverlay(context().InstantiateOverlay("FemaleHead01"));
    (*other->overlayList)[0]->colorData =
        colour("Skin", {0.6f, 1, 1, 1}); // same name, other values: new entry
    // The gap in the middle checks that the third slot keeps position 2.
    r.slotDataList = {slot, nullptr, other};

    const ZELPackRecipe p = ZELPackedRecipeBase::PackRecipeV3(r);
    EXPECT_EQ(p.sharedColorCount, 1);
    ASSERT_EQ(p.fColors->size(), 3u);
    const auto& s0 = *(*p.slotsV3)[0];
    EXPECT_EQ(s0.scale, 100);
    EXPECT_EQ((*s0.overlays)[0].colorIdx, 0);
    EXPECT_EQ((*s0.overlays)[1].colorIdx, 1);
    EXPECT_EQ((*s0.overlays)[2].colorIdx, 1);
    EXPECT_FALSE((*p.slotsV3)[1]) << "an empty position stays absent";
    EXPECT_EQ((*p.slotsV3)[2]->scale, 99) << "0.999 x 100 rounds down";
    EXPECT_EQ((*(*p.slotsV3)[2]->overlays)[0].colorIdx, 2);
    // 1 packs to 255, 0.5 to 127 (rounded down), 0.2 to 51; additive 0 to 0.
    EXPECT_EQ((*p.fColors)[0].colors, (std::vector<std::int16_t>{127, 255, 255, 255, 0, 0, 0, 0}));
    // 0.2 x 255 = 51. The second grey points to this same entry.
    EXPECT_EQ((*p.fColors)[1].colors->at(0), 51);

    const ZELRecipe back = unpack(PackedRecipeText::ToText(p));
    EXPECT_EQ(back.slotDataList[0]->overlayScale, 1.0f);
    // The rounded 99 comes back as 0.99, so the original 0.999 is not recovered.
    EXPECT_FLOAT_EQ(back.slotDataList[2]->overlayScale, 0.99f);
    const auto& overlays = *back.slotDataList[0]->overlayList;
    EXPECT_EQ(overlays[0]->colorData, back.sharedColors[0]) << "the shared colour object itself";
    EXPECT_FLOAT_EQ(back.sharedColors[0]->channelMask[0].r, 127.0f / 255.0f);
    // Both overlays name entry 1, yet each gets its own object, so recolouring one later does not
    // change the other.
    EXPECT_NE(overlays[1]->colorData, overlays[2]->colorData) << "unshared colours are copies";
    EXPECT_EQ(overlays[1]->colorData->name, "-");
}

// Unlike colours, which round down, DNA values go to the nearest byte: 0.5 x 255 = 127.5 becomes
// 128, where a colour would give 127.
TEST_F(PackedRecipeTextTest, DnaTravelsAsBytesRoundedToNearest) {
    ZELRecipe r;
    auto& h = static_cast<ZELDnaHumanoid&>(r.AddDna(std::make_unique<ZELDnaHumanoid>()));
    h.height = 1.0f;
    h.headSize = 0.0f; // others stay 0.5
    const ZELPackRecipe p = ZELPackedRecipeBase::PackRecipeV3(r);
    ASSERT_EQ(p.packedDna.size(), 1u);
    EXPECT_EQ(p.packedDna[0].dnaType, "ZELDnaHumanoid");
    EXPECT_EQ(p.packedDna[0].dnaTypeHash, h.DNATypeHash());
    // The values are a JSON text held inside the record, so they have to be parsed a second time.
    const auto bytes = packed_json::Json::parse(p.packedDna[0].packedDna);
    EXPECT_EQ(bytes.at("height"), 255);
    EXPECT_EQ(bytes.at("headSize"), 0);
    EXPECT_EQ(bytes.at("belly"), 128);
    const auto sets = ZELPackedRecipeBase::UnPackDNA(p.packedDna, context());
    ASSERT_EQ(sets.size(), 1u);
    // The half comes back as 128/255, about 0.502, so the first trip through text shifts it
    // slightly.
    EXPECT_FLOAT_EQ(sets[0]->GetValue(ZELDnaHumanoid::IndexOf("belly")), 128.0f / 255.0f);

    // A dynamic set finds its asset by name; without one it warns and is skipped.
    auto asset = std::make_shared<DynamicZELDnaAsset>();
    asset->name = "PackedTestDna";
    asset->Names = {"tail", "horns"};
    // The packed set carries only the asset's name, so the asset must be in the index before the
    // set is unpacked.
    ZELAssetIndexer::Instance().AddAsset("PackedTestDna", "", asset);
    ZELRecipe d;
    // Only the second name, horns, is set: 0.2 x 255 = 51 exactly. The untouched tail travels as
    // 128, like any other half.
    d.AddDna(std::make_unique<DynamicZELDna>(asset)).SetValue(1, 0.2f);
    auto packed = ZELPackedRecipeBase::GetPackedDNA(d);
    auto dyn = ZELPackedRecipeBase::UnPackDNA(packed, context());
    ASSERT_EQ(dyn.size(), 1u);
    EXPECT_FLOAT_EQ(dyn[0]->GetValue(1), 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(dyn[0]->GetValue(0), 128.0f / 255.0f);
    // Replaces the packed text with one that names an asset not in the index. The set is left out
    // and the warning comes once.
    packed[0].packedDna = R"({"bDnaAssetName":"NoSuchDna","bDnaSettings":[{"name":"tail","value":3}]})";
    EXPECT_TRUE(ZELPackedRecipeBase::UnPackDNA(packed, context()).empty());
    EXPECT_EQ(eng.log().count("Deserialized DynamicZELDna with no matching asset!"), 1);
}

TEST_F(PackedRecipeTextTest, KindsOfTextReadIntoTheUniversalRecord) {
    // Empty text is not an error: it reads as an empty record of the standard type.
    const auto empty = PackedRecipeText::PackedLoadDCS(&context(), "");
    EXPECT_FALSE(empty.race);
    EXPECT_TRUE(empty.packedDna.empty());
    EXPECT_TRUE(empty.wardrobeSet.empty());
    EXPECT_EQ(empty.packedRecipeType, "Standard");

    const auto dca = PackedRecipeText::PackedLoadDCS(
        &context(), R"({"packedRecipeType":"DynamicCharacterAvatar","name":"n","race":"HumanFemale",
            "characterColors":[{"name":"Skin","colors":[255,0,0,255,0,0,0,0]},{"name":"Hair"}],
            "wardrobeSet":[{"slot":"Chest","recipe":"FemaleShirt1"}],"raceAnimatorController":"Locomotion"})");
    EXPECT_EQ(dca.packedRecipeType, "DynamicCharacterAvatar");
    EXPECT_EQ(dca.version, 3);
    // The avatar form has no slots of its own, yet the list is present and empty, so later steps
    // find the same shape as in a version 3 text.
    EXPECT_TRUE(dca.slotsV3 && dca.slotsV3->empty());
    // Both characterColors entries count as shared, including Hair, which brings no colour values.
    EXPECT_EQ(dca.sharedColorCount, 2);
    EXPECT_EQ(dca.race, "HumanFemale");
    ASSERT_EQ(dca.wardrobeSet.size(), 1u);
    EXPECT_EQ(dca.wardrobeSet[0].recipe, "FemaleShirt1");

    // The older member name of the wardrobe set, and a target asset taking the type found.
    ZELWardrobeCollection target;
    target.recipeType = "WardrobeCollection";
    const auto old = PackedRecipeText::PackedLoadDCS(
        &context(),
        R"({"version":3,"slotsV3":[],"wardrobeRecipesJson":[{"slot":"Legs","recipe":"FemaleJeans1"}]})",
        &target);
    // The text names no packedRecipeType, and the target still has its type after the read.
    EXPECT_EQ(target.recipeType, "WardrobeCollection");
    ASSERT_EQ(old.wardrobeSet.size(), 1u);
    // The wardrobe set goes to the target as well as into the returned record.
    EXPECT_EQ(target.wardrobeSet.size(), 1u);
}

TEST_F(PackedRecipeTextTest, Version1SlotsAreReadAndMerged) {
    // An empty slot list in a version 1 text changes nothing, not even the race, although the text
    // names another one.
    ZELRecipe untouched = marked();
    unpackInto(untouched, R"({"version":1,"packedSlotDataList":[],"race":"HumanFemale"})");
    expectMarked(untouched);

    ZELRecipe r = marked();
    unpackInto(r, R"({"version":1,"race":"HumanFemale","packedDna":[],"packedSlotDataList":[
        {"slotID":"FemaleHead_Ears","overlayScale":100,"copyOverlayIndex":-1,"OverlayDataList":[
            {"overlayID":"ElvenEars"},
            {"overlayID":"ElvenEars"},
            {"overlayID":"ElvenEars","colorList":[255,0,0,255],"rectList":[0,0,64,64]},
            {"overlayID":"EyeOverlay","rectList":[32,32,128,128],"channelMaskList":[[1,2,3,260]],
             "channelAdditiveMaskList":[[0,0,0,0],[9,9,9,9]]}]},
        null,
        {"slotID":"FemaleFace","overlayScale":50,"copyOverlayIndex":0}]})");
    ASSERT_EQ(r.slotDataList.size(), 3u);
    EXPECT_EQ(r.raceData->raceName, "HumanFemale");
    // The text brings an empty DNA list, which replaces the set that the recipe had before.
    EXPECT_TRUE(r.GetAllDna().empty());
    const auto& ears = *r.slotDataList[0]->overlayList;
    // The merge drops the repeated ElvenEars; the one with another rectangle stays.
    ASSERT_EQ(ears.size(), 3u);
    EXPECT_EQ(ears[0]->colorData->color(), engine::Color::white());
    EXPECT_EQ(ears[0]->rect, (engine::Rect{0, 0, 0, 0}));
    // Four overlays were given. The first two are equal and become one; the third differs by its
    // rectangle and so remains as the second entry.
    EXPECT_EQ(ears[1]->rect, (engine::Rect{0, 0, 64, 64})) << "the asset's own rectangle is kept";
    EXPECT_EQ(ears[1]->colorData->color(), (engine::Color{1, 0, 0, 1}));
    // The text's rectangle of 32, 32, 128, 128 is halved in all four numbers to match the
    // overlay's own size.
    EXPECT_EQ(ears[2]->rect, (engine::Rect{16, 16, 64, 64})) << "position scaled to the asset's size";
    // 260 is 256 + 4, so the low 8 bits leave 4.
    EXPECT_NEAR(ears[2]->colorData->channelMask[0].a, 4.0f / 255.0f, 1e-6f) << "260 kept to its low 8 bits";
    // The text gives one mask but two additive masks, so the colour needs at least two channels to
    // hold them.
    EXPECT_GE(ears[2]->colorData->channelCount(), 2) << "the additive list grows the colour";
    // copyOverlayIndex 0 makes the third slot use the same list object as the first and not a copy
    // of it.
    EXPECT_EQ(r.slotDataList[2]->overlayList, r.slotDataList[0]->overlayList);
    EXPECT_FLOAT_EQ(r.slotDataList[2]->overlayScale, 0.5f);
    EXPECT_EQ(r.sharedColors.size(), 1u) << "version 1 keeps the recipe's shared colours";
}

// Version 2 keeps a colour table with whole colours and optional masks. One shared colour and one
// unshared one show how sharedColorCount splits that table.
TEST_F(PackedRecipeTextTest, Version2SlotsAndColoursAreRead) {
    const ZELRecipe r = unpack(R"({"version":2,"sharedColorCount":1,"slotsV2":[
        {"id":"FemaleTorso","scale":100,"copyIdx":-1,"overlays":[
            {"id":"FemaleBody01","colorIdx":0,"rect":[0,0,512,512]},
            {"id":"FemaleUnderwear01","colorIdx":1,"rect":[1,2,3,4]}]}],
        "colors":[{"name":"Skin","color":[255,255,255,255],"masks":[[255,0,0,255]],"addMasks":[[51,0,0,0]]},
                  {"name":"Cloth","color":[0,0,255,255]}]})");
    const auto& o = *r.slotDataList[0]->overlayList;
    EXPECT_EQ(o[0]->rect, (engine::Rect{0, 0, 512, 512}));
    // Index 0 lies below the sharedColorCount of 1, so the overlay holds the shared object itself.
    EXPECT_EQ(o[0]->colorData, r.sharedColors.at(0));
    // The mask list wins over the white given in color. The second colour has no masks, so its
    // color fills channel 0.
    EXPECT_EQ(o[0]->colorData->channelMask[0], (engine::Color{1, 0, 0, 1}));
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(o[0]->colorData->channelAdditiveMask[0].r, 0.2f) << "additive bytes scale like the masks";
    EXPECT_EQ(o[1]->colorData->channelMask[0], (engine::Color{0, 0, 1, 1}));
    // An unshared colour loses its own name: the text says Cloth, but the overlay gets the dash
    // that marks unshared colours.
    EXPECT_EQ(o[1]->colorData->name, "-");
}

TEST_F(PackedRecipeTextTest, BadTextFailsClearlyAndLeavesTheRecipeAsItWas) {
    // Each case pairs a text with a part of the message it must produce. Most of the parts name
    // the field or position at fault, such as slotsV3[0].scale, so that the bad place in a long
    // text can be found.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"version\":3,", "not readable JSON"},
        {"[1,2]", "text is not a record"},
        {R"({"version":"three"})", "version"},
        {R"({"version":3,"slotsV3":[{"id":"FemaleTorso","scale":1e12}]})", "slotsV3[0].scale"},
        {R"({"version":3,"slotsV3":[{"id":"FemaleTorso","copyIdx":4}]})",
         "slotsV3[0] shares the overlays of position 4"},
        {R"({"version":3,"slotsV3":[{"id":"FemaleTorso","overlays":[{"id":"FemaleBody01","colorIdx":3}]}]})",
         "slotsV3[0].overlays[0].colorIdx 3 is outside the colour table of 0"},
        {R"({"version":3,"slotsV3":[{"id":"FemaleTorso","overlays":[{"id":"FemaleBody01","rect":[1,2]}]}]})",
         "rect holds 2 numbers, not 4"},
        {R"({"version":3,"sharedColorCount":2,"fColors":[{"name":"a"}]})", "sharedColorCount 2"},
        {R"({"version":3,"packedDna":[{"dnaType":"ZELDnaHumanoid","packedDna":"{\"height\":300}"}]})",
         "height"},
        {R"({"version":1,"packedSlotDataList":[{"slotID":"FemaleTorso","OverlayDataList":[{"overlayID":"FemaleBody01","colorList":[1]}]}]})",
         "colorList holds 1 numbers, not 4"},
    };
    for (const auto& c : cases) {
        // Each case gets its own recipe, so damage from one cannot hide in or spoil the next.
        ZELRecipe r = marked();
        try {
            unpackInto(r, c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        // Runs after a missing error too, so a case that wrongly succeeds is also shown by what it
        // did to the recipe.
        expectMarked(r);
    }
    ZELRecipe r = marked();
    // The text itself is well formed here; only the slot is unknown. That gives a different
    // exception type, so it stands outside the table.
    EXPECT_THROW(unpackInto(r, R"({"version":3,"slotsV3":[{"id":"NoSuchSlot"}]})"),
                 ZELResourceNotFoundException);
    expectMarked(r);
    EXPECT_THROW(unpack("{\"version\":3,"), std::invalid_argument);
}

// Changes wardrobe, colour and DNA of one avatar, saves it as text in the short form and in the
// form that also carries slots, and loads each into a fresh avatar of another race.
TEST_F(PackedRecipeTextTest, AvatarSavedAsRecipeTextLoadsIntoAnotherAvatarInBothForms) {
    auto* a = addAvatar("HumanFemale", "Saved");
    ASSERT_GT(buildAll(), 0);
    a->SetSlot(context().GetRecipe("FemaleJeans1", false));
    a->SetColor("Skin", engine::Color{0.8f, 0.6f, 0.4f, 1.0f});
    a->GetDNA().at("height").Set(0.8f);
    // The jeans and the DNA value go through a full rebuild before saving, so the text is taken
    // from a finished avatar and not from pending changes.
    a->BuildCharacter(true, false);
    ASSERT_GT(buildAll(), 0);
    a->UpdateColors(false);

    for (bool backwardsCompatible : {false, true}) {
        SCOPED_TRACE(backwardsCompatible);
        const std::string text = a->GetCurrentRecipe(backwardsCompatible);
        const auto j = packed_json::Json::parse(text);
        EXPECT_EQ(j.at("packedRecipeType"), "DynamicCharacterAvatar");
        EXPECT_EQ(j.contains("slotsV3"), backwardsCompatible);
        // Saving must not disturb the source, which is used again for the second form.
        EXPECT_EQ(a->GetWardrobeItemName("Legs"), "FemaleJeans1") << "the avatar is left as it was";

        // Starts as HumanMale and is built once, so the later race check can pass only if the text
        // changed it.
        auto* b = addAvatar("HumanMale", backwardsCompatible ? "LoadedUniversal" : "Loaded");
        ASSERT_GT(buildAll(), 0);
        b->LoadFromRecipeString(text);
        ASSERT_GT(buildAll(), 0);
        EXPECT_EQ(b->activeRace.name, "HumanFemale");
        EXPECT_EQ(b->GetWardrobeItemName("Legs"), "FemaleJeans1");
        // 0.8 x 255 = 204, and rounding to the nearest byte can be off by half a step at most.
        EXPECT_NEAR(b->GetDNA().at("height").Get(), 0.8f, 0.5f / 255);
        EXPECT_NEAR(b->GetDNA().at("headSize").Get(), 128.0f / 255, 1e-6f) << "0.5 travels as 128";
        ASSERT_TRUE(b->GetColor("Skin"));
        // Colours round down, so up to a whole step of 1/255 can be lost.
        EXPECT_NEAR(b->GetColor("Skin")->color().g, 0.6f, 1.0f / 255);
    }
}

TEST_F(PackedRecipeTextTest, LoadOptionsChooseWhatIsImportedAndBadTextChangesNothing) {
    auto* a = addAvatar("HumanFemale", "Source");
    ASSERT_GT(buildAll(), 0);
    const std::string text = a->GetCurrentRecipe(false);
    auto* b = addAvatar("HumanMale", "Target");
    ASSERT_GT(buildAll(), 0);
    // Noted before the load, to compare with what is worn after only the race was asked for.
    const std::string chest = b->GetWardrobeItemName("Chest");
    b->LoadFromRecipeString(text, LoadOptions::loadRace, false);
    EXPECT_EQ(b->activeRace.name, "HumanFemale");
    EXPECT_EQ(b->GetWardrobeItemName("Chest"), chest) << "the wardrobe was not asked for";

    // The same message may have been logged before, so the test looks for one more and not for a
    // fixed count.
    const int before = eng.log().count(
        "The sent recipe did not have an assigned Race. Avatar could not be created from the recipe");
    b->LoadFromRecipeString(R"({"packedRecipeType":"DynamicCharacterAvatar","race":""})");
    EXPECT_EQ(
        eng.log().count(
            "The sent recipe did not have an assigned Race. Avatar could not be created from the recipe"),
        before + 1);
    // The texts fail in different ways: cut-off JSON, a number in the place of DNA, and more
    // shared colours than the table holds. The last two name HumanMale, so a race taken over
    // before the error would show.
    for (const char* bad :
         {"{\"race\":", R"({"packedRecipeType":"DynamicCharacterAvatar","race":"HumanMale","dna":7})",
          R"({"version":3,"race":"HumanMale","sharedColorCount":4,"fColors":[]})"}) {
        EXPECT_THROW(b->LoadFromRecipeString(bad), std::invalid_argument) << bad;
        EXPECT_EQ(b->activeRace.name, "HumanFemale");
        EXPECT_EQ(b->GetWardrobeItemName("Chest"), chest);
    }
}

TEST_F(PackedRecipeTextTest, WardrobeSetsListWornRecipesOrTheAskedSlots) {
    auto shirt = context().GetRecipe("FemaleShirt1", false),
         jeans = context().GetRecipe("FemaleJeans1", false);
    const std::map<std::string, ZELTextRecipePtr> worn{{"Chest", shirt}, {"Legs", jeans}};
    const std::map<std::string, ZELTextRecipePtr> collections{{"Summer", shirt}};
    // value() throws when there is no set, so a missing set cannot pass as an empty one here.
    auto names = [](const std::optional<std::vector<WardrobeSettings>>& set) {
        std::vector<std::string> out;
        for (const auto& w : set.value())
            out.push_back(w.slot + "=" + w.recipe);
        return out;
    };
    // No map at all gives no set, while an empty map gives a set with no entries.
    EXPECT_FALSE(PackedRecipeText::GenerateWardrobeSet(nullptr, {}));
    const std::map<std::string, ZELTextRecipePtr> none;
    EXPECT_TRUE(PackedRecipeText::GenerateWardrobeSet(&none, {})->empty());
    // With no slots asked for, the entries follow the key order of the map, Chest before Legs.
    EXPECT_EQ(names(PackedRecipeText::GenerateWardrobeSet(&worn, {})),
              (std::vector<std::string>{"Chest=FemaleShirt1", "Legs=FemaleJeans1"}));
    // With slots asked for, their order counts and other worn slots are left out. Feet is not
    // worn, so it gets an entry with an empty recipe.
    EXPECT_EQ(names(PackedRecipeText::GenerateWardrobeSet(&worn, {"Legs", "Feet"})),
              (std::vector<std::string>{"Legs=FemaleJeans1", "Feet="}));
    // The collection is added although only Chest was asked for, and it is listed under
    // WardrobeCollection and not under its key Summer.
    EXPECT_EQ(names(PackedRecipeText::GenerateWardrobeSet(&worn, &collections, {"Chest"})),
              (std::vector<std::string>{"Chest=FemaleShirt1", "WardrobeCollection=FemaleShirt1"}));

    // A type other than the avatar's logs the message and returns a record with the type alone.
    // The race and the worn items are handed in to show that they are not copied.
    const DCSPackRecipe other = PackedRecipeText::MakeDCSPackRecipe(
        {"HumanFemale", nullptr, &worn, nullptr, ""}, "WardrobeItem", saveWardrobe, eng.log());
    EXPECT_EQ(eng.log().count("DCSPackRecipe Type can only be used for recipeTypes 'DynamicCharacterAvatar'"),
              1);
    EXPECT_EQ(other.packedRecipeType, "WardrobeItem");
    EXPECT_TRUE(other.race.empty() && other.wardrobeSet.empty());
}

TEST_F(PackedRecipeTextTest, DeeplyNestedTextIsRefusedBeforeItIsWalked) {
    // The brackets match, so the depth is the only thing wrong. A reader that called itself once
    // per level could run out of stack at 100000 levels before it reported anything.
    const std::string deep =
        "{\"version\":3,\"slotsV3\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    ZELRecipe r = marked();
    try {
        unpackInto(r, deep);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("nests deeper than 64 levels"), std::string::npos) << e.what();
    }
    expectMarked(r);
}

TEST_F(PackedRecipeTextTest, EnsuredSharedColoursAreSavedAndThenTakenBackOut) {
    auto* a = addAvatar("HumanFemale");
    ASSERT_GT(buildAll(), 0);
    a->SetColor("Tattoo", engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
    // Taken after SetColor: the new colour belongs to the avatar but not to the recipe's shared
    // list.
    const std::size_t shared = a->zelData->zelRecipe.sharedColors.size();
    // Saves anew on each call, so it reports what the current ensureSharedColors setting puts into
    // the text.
    auto saved = [&] {
        std::vector<std::string> names;
        const auto text = packed_json::Json::parse(a->GetCurrentRecipe(false));
        for (const auto& c : text.at("characterColors"))
            names.push_back(c.at("name").get<std::string>());
        return std::find(names.begin(), names.end(), "Tattoo") != names.end();
    };
    EXPECT_FALSE(saved()) << "a colour the recipe does not share is not saved by default";
    a->ensureSharedColors = true;
    EXPECT_TRUE(saved());
    // For saving, the missing colour joins the recipe's list for a while. If it stayed, the list
    // would be longer than before.
    EXPECT_EQ(a->zelData->zelRecipe.sharedColors.size(), shared) << "the recipe's colours are put back";
}
