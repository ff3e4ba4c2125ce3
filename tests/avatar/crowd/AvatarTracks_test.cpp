/*
 * Checks the four avatar timeline tracks, first by calling their behaviours and mixers by hand and
 * then through a player. The direct tests pass made-up frames and weights to ProcessFrame and read
 * the avatar back, so blend results and the number of writes can be worked out exactly. The
 * fixture starts from a finished build, because DNA and slots are read from a built avatar. The
 * last test loads all four tracks from JSON and lets engine time drive them.
 */
#include "avatar/crowd/ZelColorTrack.h"
#include "avatar/crowd/ZelDnaTrack.h"
#include "avatar/crowd/ZelRaceTrack.h"
#include "avatar/crowd/ZelWardrobeTrack.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/timeline/TimelinePlayer.h"
#include "tests/avatar/core/AvatarFixture.h"

using namespace avatar;

namespace {

struct AvatarTrackTest : testing_support::AvatarFixture {
    DynamicCharacterAvatar* avatar = nullptr;
    int updates = 0;

    void SetUp() override {
        AvatarFixture::SetUp();
        avatar = addAvatar("HumanFemale");
        ASSERT_GT(buildAll(), 0);
        // Attached after the first build, so the count starts at zero and holds just the updates
        // that a test causes.
        avatar->CharacterUpdated->AddListener([this](ZELData&) { ++updates; });
    }
    engine::FrameInfo frame(float dt = 0.1f) { return {0.0, dt, 1.0f, true, &eng}; }
};

TEST_F(AvatarTrackTest, TheColourMixerBlendsOverTheStartColourAndWritesOncePerTimeStep) {
    ZelColorBehaviour red;
    red.sharedColorName = "Skin";
    red.color = {1, 0, 0, 1};
    avatar->SetColor("Skin", engine::Color{0, 0, 1, 1});
    ZelColorMixerBehaviour mixer;
    // Red at weight 0.25 over the blue start gives 0.25 red and 1 - 0.25 = 0.75 blue. The next
    // pass at weight 1 leaves no blue. Both passes last 0.25 s, longer than the 0.2 step, so
    // neither is held back.
    mixer.ProcessFrame(frame(0.25f), {{&red, 0.25f}}, &avatar->sceneObject());
    EXPECT_EQ(avatar->GetColor("Skin")->color(), (engine::Color{0.25f, 0, 0.75f, 1}));
    mixer.ProcessFrame(frame(0.25f), {{&red, 1.0f}}, &avatar->sceneObject());
    EXPECT_EQ(avatar->GetColor("Skin")->color(), (engine::Color{1, 0, 0, 1}));

    // Frames of 0.15 s against a step of 0.2: every second frame writes.
    ZelColorMixerBehaviour stepped;
    int writes = 0;
    red.color = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        // Put back to red before every pass, so a green reading proves that this pass wrote and is
        // not left over from an earlier one.
        avatar->SetColor("Skin", engine::Color{1, 0, 0, 1});
        stepped.ProcessFrame(frame(0.15f), {{&red, 1.0f}}, &avatar->sceneObject());
        writes += avatar->GetColor("Skin")->color() == engine::Color{0, 1, 0, 1};
    }
    EXPECT_EQ(writes, 2);
    stepped.ProcessFrame(frame(), {{&red, 1.0f}}, nullptr);
    EXPECT_EQ(eng.log().count("No DynamicCharacterAvatar set for ZelColor Playable!"), 1);
}

TEST_F(AvatarTrackTest, DnaInputsBlendOneOnTopOfTheOtherAndSkipUnknownNames) {
    ZelDnaBehaviour up, down;
    up.dnaValues = {{"belly", 1.0f}, {"noSuchDna", 1.0f}};
    down.dnaValues = {{"belly", 0.0f}};
    down.rebuildImmediately = false;
    avatar->GetDNA().at("belly").Set(0.5f);
    ZelDnaMixerBehaviour mixer;
    // Half way from the current 0.5 to 1 is 0.75. The unknown name in the same list must not stop
    // this write.
    mixer.ProcessFrame(frame(), {{&up, 0.5f}}, &avatar->sceneObject());
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("belly").Get(), 0.75f);
    avatar->GetDNA().at("belly").Set(0.5f);
    // Inputs apply in order, each on the result before it: 0.5 goes to 0.75, then half way to 0
    // gives 0.375. A plain weighted sum would give 0.5.
    mixer.ProcessFrame(frame(), {{&up, 0.5f}, {&down, 0.5f}}, &avatar->sceneObject());
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("belly").Get(), 0.375f);
    EXPECT_TRUE(avatar->zelData->isShapeDirty || avatar->zelData->dirty);
}

TEST_F(AvatarTrackTest, AWardrobeClipActsOnceAndARaceClipOnlyForAnotherRace) {
    ZelWardrobeBehaviour wardrobe;
    wardrobe.recipesToAdd->push_back(ZELAssetIndexer::Instance().GetAsset<ZELWardrobeRecipe>("FemaleShirt2"));
    // Five frames inside one clip must add the shirt once, so the build that follows raises a
    // single update.
    for (int i = 0; i < 5; ++i)
        wardrobe.ProcessFrame(frame(), &avatar->sceneObject());
    EXPECT_EQ(avatar->GetWardrobeItemName("Chest"), "FemaleShirt2");
    buildAll();
    EXPECT_EQ(updates, 1);

    ZelWardrobeBehaviour clear;
    clear.wardrobeOption = WardrobeOptions::ClearAllSlots;
    clear.ProcessFrame(frame(), &avatar->sceneObject());
    EXPECT_TRUE(avatar->WardrobeRecipes().empty());
    ZelWardrobeBehaviour unset;
    // A null list, unlike an empty one, is the case that logs the message.
    unset.recipesToAdd.reset();
    unset.rebuildImmediately = false;
    unset.ProcessFrame(frame(), &avatar->sceneObject());
    EXPECT_EQ(eng.log().count("Wardrobe recipes not set!"), 1);
    buildAll();
    // The clearing above may have raised updates of its own, so counting starts again for the race
    // checks.
    updates = 0;

    ZelRaceBehaviour same;
    same.raceToChangeTo = "HumanFemale";
    same.ProcessFrame(frame(), &avatar->sceneObject());
    buildAll();
    EXPECT_EQ(updates, 0);
    ZelRaceBehaviour other;
    other.raceToChangeTo = "HumanMale";
    // Building after every frame lets the second and third pass find HumanMale already active, so
    // they cause no further update.
    for (int i = 0; i < 3; ++i) {
        other.ProcessFrame(frame(), &avatar->sceneObject());
        buildAll();
    }
    EXPECT_EQ(avatar->activeRace.name, "HumanMale");
    EXPECT_EQ(updates, 1);
}

TEST_F(AvatarTrackTest, ATimelineOfTheFourTracksChangesTheAvatarOverTime) {
    auto* player = eng.createObject("Director")->addComponent<engine::TimelinePlayer>();
    player->playOnAwake = false;
    player->asset = engine::TimelineAsset::FromJson(engine::Json::parse(R"({"tracks": [
      {"type": "ZelColorTrack", "binding": "Avatar", "timeStep": 0.1, "clips": [
        {"start": 0, "duration": 1, "template": {"sharedColorName": "Skin", "color": [0, 1, 0, 1]}}]},
      {"type": "ZelDnaTrack", "binding": "Avatar", "clips": [
        {"start": 0.5, "duration": 1, "template": {"dnaValues": [{"Name": "height", "Value": 1}]}}]},
      {"type": "ZelRaceTrack", "binding": "Avatar", "clips": [{"start": 1.0, "duration": 0.5, "raceToChangeTo": "HumanMale"}]},
      {"type": "ZelWardrobeTrack", "binding": "Avatar", "clips": [
        {"start": 1.6, "duration": 0.2, "template": {"recipesToAdd": ["MaleShirt1"]}}]}]})"));
    const float startHeight = avatar->GetDNA().at("height").Get();
    player->Play();
    // The clock stands at about 0.3 s, inside the colour clip but before the DNA clip at 0.5. The
    // later checks fall at about 0.8, 1.3 and 1.8 s, each after the start of one more clip and
    // clear of the clip edges.
    eng.runFor(0.3f);
    EXPECT_EQ(avatar->GetColor("Skin")->color(), (engine::Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("height").Get(), startHeight);
    eng.runFor(0.5f);
    EXPECT_FLOAT_EQ(avatar->GetDNA().at("height").Get(), 1.0f);
    EXPECT_EQ(avatar->activeRace.name, "HumanFemale");
    eng.runFor(0.5f);
    EXPECT_EQ(avatar->activeRace.name, "HumanMale");
    eng.runFor(0.5f);
    buildAll();
    EXPECT_EQ(avatar->GetWardrobeItemName("Chest"), "MaleShirt1");
}

} // namespace
