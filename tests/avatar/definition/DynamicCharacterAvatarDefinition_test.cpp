/*
 * Checks that loading an avatar definition from text takes effect as a whole or not at all. The
 * first test takes a snapshot of a built avatar and of one added after the build, feeds both a
 * list of bad texts, and compares them with their snapshots after every throw. A last build then
 * shows whether a refused text was kept for later. The second test covers the accepting side, with
 * a colour at the largest permitted channel count.
 */
#include "tests/avatar/core/AvatarFixture.h"

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

using DynamicCharacterAvatarDefinitionTest = AvatarFixture;

/// What a definition load may change: race, colours, worn recipes and predefined DNA.
struct AvatarState {
    std::string race;
    std::vector<std::pair<std::string, OverlayColorData>> colors;
    std::map<std::string, std::string> wardrobe;
    std::vector<std::pair<std::string, float>> dna;

    // Copies the values behind the pointers, so an edit made in place on the avatar shows as a
    // difference. Colours and DNA keep their list order, which makes a reordering count as a
    // change too; worn recipes are compared by slot.
    explicit AvatarState(const DynamicCharacterAvatar& a) : race(a.activeRace.name) {
        for (const auto& c : a.characterColors)
            colors.emplace_back(c->name, *c);
        for (const auto& [slot, r] : a.WardrobeRecipes())
            wardrobe[slot] = r->name;
        for (const auto& v : a.predefinedDNA.PreloadValues)
            dna.emplace_back(v.Name, v.Value);
    }
    bool operator==(const AvatarState&) const = default;
};

// Each starts by changing the race, so a definition applied half way shows.
const char* const Refused[] = {
    "AA*\nR:HumanMale\nC:Skin,3=-1,FF;\n",
    "AA*\nR:HumanMale\nC:Skin,3=2147483647,FF;\n",
    "AA*\nR:HumanMale\nC:Skin,3=200000000,FF;\n",
    "AA*\nR:HumanMale\nC:Skin,800000001=0,FF;\n",
    "AA*\nR:HumanMale\nC:Skin,-2=0,FF;\n",
    R"({"RaceName":"HumanMale","Colors":[{"name":"Skin","count":3,"channels":[{"chan":-5,"mCol":255}]}]})",
    R"({"RaceName":"HumanMale","Colors":[{"name":"Skin","count":1e30,"channels":[]}]})",
    R"({"RaceName":"HumanMale","Colors":[{"name":"Skin","count":800000001,"channels":[]}]})",
    R"({"RaceName":"HumanMale","Wardrobe":[],"Dna":[{"Name":"height","val":2147483648}]})",
    R"({"RaceName":"HumanMale","Wardrobe":[],"Dna":[{"Name":"height","val":1.5}]})",
    R"({"RaceName":"HumanMale","Wardrobe":"MaleHair1"})",
};

TEST_F(DynamicCharacterAvatarDefinitionTest, RefusedDefinitionLeavesTheAvatarAsItWas) {
    auto* built = addAvatar("HumanFemale", "Built");
    ASSERT_GT(buildAll(), 0);
    ASSERT_TRUE(built->zelData && built->zelData->hasBeenBuilt());
    // Gives the built avatar a colour and a DNA value of its own, so a load that cleared them
    // before failing would not go unnoticed.
    built->SetColor("Skin", engine::Color{0.8f, 0.6f, 0.5f, 1.0f});
    built->predefinedDNA.AddDNA("height", 0.7f);
    auto* fresh = addAvatar("HumanFemale", "Fresh"); // not yet started: the definition would wait
    const AvatarState before(*built), freshBefore(*fresh);

    // Both avatars are reused for the whole list and the snapshots are taken once, so a change
    // left by one text also fails the comparisons after it.
    for (const char* text : Refused) {
        SCOPED_TRACE(text);
        EXPECT_ANY_THROW(built->LoadAvatarDefinition(std::string(text), true, true));
        EXPECT_TRUE(AvatarState(*built) == before);
        EXPECT_ANY_THROW(fresh->LoadAvatarDefinition(std::string(text), true, true));
        EXPECT_TRUE(AvatarState(*fresh) == freshBefore);
    }
    ASSERT_GT(buildAll(), 0);
    EXPECT_EQ(fresh->activeRace.name, "HumanFemale") << "no refused definition waits for the first build";
    EXPECT_EQ(fresh->zelData->zelRecipe.raceData->raceName, "HumanFemale");
}

TEST_F(DynamicCharacterAvatarDefinitionTest, DefinitionUpToTheChannelLimitLoads) {
    auto* a = addAvatar("HumanFemale");
    ASSERT_GT(buildAll(), 0);
    const std::string last = std::to_string(SharedColorDef::MaxChannels - 1);
    // The count equals the limit and the one channel given has the last valid index, MaxChannels -
    // 1. The hex groups are read alpha first: FF102030 becomes red 10, green 20, blue 30 with
    // alpha FF, and 40506070 becomes 50, 60, 70 with alpha 40.
    a->LoadAvatarDefinition("AA*\nR:HumanMale\nC:Skin," + std::to_string(SharedColorDef::MaxChannels) + "=" +
                                last + ",FF102030,40506070;\n",
                            false, true);
    EXPECT_EQ(a->activeRace.name, "HumanMale");
    const OverlayColorDataPtr skin = a->GetColor("Skin");
    ASSERT_TRUE(skin);
    ASSERT_EQ(skin->channelCount(), SharedColorDef::MaxChannels);
    EXPECT_EQ(engine::toColor32(skin->channelMask.back()), engine::Color32(0x10, 0x20, 0x30, 0xFF));
    EXPECT_EQ(engine::toColor32(skin->channelAdditiveMask.back()), engine::Color32(0x50, 0x60, 0x70, 0x40));
    // Channel 0 is not named in the text, so it has to come out with its default value.
    EXPECT_TRUE(skin->isDefault(0));
}

} // namespace
