/*
 * Checks the jiggle behaviours for breasts, buttocks and belly on complete avatars. The race name
 * selects a table entry, which decides the skeleton kind, the gender and the axes used for the
 * bones found; DNA and the stiffness fields then supply size and spring. The tests follow these
 * values through the first setup, a rebuild of the same race, a change of race and a switched off
 * component. Changing the race name does not refresh the elements at once, so tests call Init
 * after RacePreset.
 */
#include "avatar/motion/ZEL_JiggleBelly.h"
#include "avatar/motion/ZEL_JiggleBreasts.h"
#include "avatar/motion/ZEL_JiggleButt.h"
#include "tests/avatar/core/AvatarFixture.h"

#include <gtest/gtest.h>

using engine::Vector3;

namespace {

struct JiggleRegionsTest : testing_support::AvatarFixture {
    avatar::DynamicCharacterAvatar* built(const std::string& race) {
        auto* a = addAvatar(race);
        EXPECT_GT(buildAll(), 0);
        return a;
    }
    void setDna(avatar::DynamicCharacterAvatar* a, const std::string& name, float v) {
        // The entry writes through to the avatar's DNA, but the behaviours take the new size over
        // at a later rebuild.
        auto dna = a->GetDNA();
        dna.at(name).Set(v);
    }
};

TEST_F(JiggleRegionsTest, RaceTableAndGender) {
    EXPECT_EQ(avatar::JiggleRaceOf("HumanFemaleDCS").skeleton, "Standard");
    EXPECT_EQ(avatar::JiggleRaceOf("q4z Male").skeleton, "q4z");
    // Names are matched with regard to case, so the lower case spelling falls through to "other".
    EXPECT_EQ(avatar::JiggleRaceOf("humanmale").skeleton, "other");
    EXPECT_EQ(avatar::JiggleRaceOf("q4z Female").gender, "female");
}

TEST_F(JiggleRegionsTest, BreastsFindFourBonesInRendererOrderWithTheirRotations) {
    auto* a = built("HumanFemale");
    auto* breasts = a->sceneObject().addComponent<avatar::ZEL_JiggleBreasts>();
    ASSERT_TRUE(breasts->initialized());
    ASSERT_EQ(breasts->jigglers().size(), 4u);
    for (const auto& e : breasts->jigglers()) {
        EXPECT_EQ(e.BoneType, "breast");
        // The size factor is twice the DNA value: the middle value 0.5 gives 1, and 0.6 gives 1.2.
        EXPECT_FLOAT_EQ(e.AnatomyScaleFactor, 2.0f * a->GetDNA().at("breastSize").Get());
        // The two angles lie 14 degrees to either side of -90. On the "q4z" skeleton below the
        // spread is 23 degrees, giving -67 and -113.
        const float last = e.Bone->name() == "LeftOuterBreast" ? -76.0f : -104.0f;
        EXPECT_EQ(e.ExtraRotation, Vector3(70, 0, last));
        EXPECT_FLOAT_EQ(e.Stiffness, 0.15f);
    }
    // The same bones on a "q4z" skeleton.
    a->RacePreset("q4z Female");
    // The avatar is not rebuilt here, so the bones stay the same and only the table entry differs.
    // Init reads the race again and replaces the rotations.
    breasts->Init();
    ASSERT_EQ(breasts->jigglers().size(), 4u);
    for (const auto& e : breasts->jigglers())
        EXPECT_EQ(e.ExtraRotation, Vector3(45, 0, e.Bone->name() == "PectoralAdjust_L" ? -67.0f : -113.0f));
}

TEST_F(JiggleRegionsTest, ButtocksFollowGenderAndBoneName) {
    auto* a = built("HumanMale");
    auto* butt = a->sceneObject().addComponent<avatar::ZEL_JiggleButt>();
    ASSERT_TRUE(butt->initialized());
    EXPECT_EQ(butt->gender(), "male");
    for (const auto& e : butt->jigglers()) {
        EXPECT_EQ(e.BoneAxis, Vector3(0, 0, -1));
        // Gluteus bones and the other buttock bones need different extra rotations and opposite up
        // directions, so the expected values are chosen by name.
        const bool gluteus = e.Bone->name() == "LeftGluteus" || e.Bone->name() == "RightGluteus";
        EXPECT_EQ(e.ExtraRotation, gluteus ? Vector3(20, 45, -90) : Vector3(-90, 0, 90));
        EXPECT_EQ(e.UpDirection, gluteus ? Vector3(1, 0, 0) : Vector3(-1, 0, 0));
    }
    a->RacePreset("HumanFemale2");
    // Without this call the component would keep the male gender and axes from its first setup.
    butt->Init();
    EXPECT_EQ(butt->gender(), "female");
    for (const auto& e : butt->jigglers()) {
        if (e.Bone->name() == "LeftGluteus") {
            EXPECT_EQ(e.ExtraRotation, Vector3(-67, 180, -90));
        }
    }
    // Outside the table: nothing is searched, the behaviour stays uninitialised.
    a->RacePreset("Elf");
    butt->Init();
    EXPECT_FALSE(butt->initialized());
}

// The DNA is already 0.6 when the component is added, but the first setup uses a factor of 1. The
// first rebuild with the same race then brings 2 × 0.6 = 1.2.
TEST_F(JiggleRegionsTest, BellySizeOnlyFromTheFirstSameRaceRebuild) {
    auto* a = built("HumanFemale");
    setDna(a, "belly", 0.6f);
    auto* belly = a->sceneObject().addComponent<avatar::ZEL_JiggleBelly>();
    ASSERT_TRUE(belly->initialized());
    EXPECT_EQ(belly->monitoredBone()->name(), "BellyAdjust"); // the later of the two names
    EXPECT_FLOAT_EQ(belly->anatomyScaleFactor(), 1.0f);
    a->ForceUpdate(true, false, false);
    buildAll();
    EXPECT_NEAR(belly->anatomyScaleFactor(), 1.2f, 1e-5f);
}

TEST_F(JiggleRegionsTest, RebuildReseedsKeptElementsAndRaceChangeRebuildsThem) {
    auto* a = built("HumanFemale");
    auto* breasts = a->sceneObject().addComponent<avatar::ZEL_JiggleBreasts>();
    // Lets the spring pick up some speed, so that kept motion can be told from a fresh element
    // with zero velocity.
    eng.frames(10);
    breasts->_breastStiffness = 0.3f;
    setDna(a, "breastSize", 0.6f);
    a->ForceUpdate(true, false, false);
    buildAll();
    // Refers into the element list. It serves for the rebuild, which keeps the elements; after
    // Init below, the list is read anew because its elements have been replaced.
    const auto& e = breasts->jigglers()[0];
    EXPECT_FLOAT_EQ(e.Stiffness, 0.3f);
    EXPECT_NEAR(e.AnatomyScaleFactor, 1.2f, 1e-5f);
    EXPECT_NE(e.Velocity, Vector3::zero()); // motion kept
    a->RacePreset("HumanFemaleDCS");
    breasts->Init();
    EXPECT_EQ(breasts->jigglers()[0].Velocity, Vector3::zero()); // new elements
}

// With no built skeleton there are no bones to find, so the component waits and sets itself up
// when the build completes.
TEST_F(JiggleRegionsTest, AddedBeforeTheFirstBuildSetsUpAtTheBuild) {
    auto* a = addAvatar("HumanMale");
    auto* breasts = a->sceneObject().addComponent<avatar::ZEL_JiggleBreasts>();
    EXPECT_FALSE(breasts->initialized());
    buildAll();
    EXPECT_TRUE(breasts->initialized());
    EXPECT_EQ(breasts->jigglers().size(), 4u);
}

TEST_F(JiggleRegionsTest, BonesMoveAfterTheFrameAndStopWhenDeactivated) {
    auto* a = built("HumanFemale");
    auto* butt = a->sceneObject().addComponent<avatar::ZEL_JiggleButt>();
    eng.frames(3);
    engine::Transform* bone = butt->jigglers()[0].Bone.get();
    EXPECT_NE(bone->localScale(), Vector3::one());
    butt->setEnabled(false);
    // Both values are taken after switching off and compared exactly, so a single further step of
    // the spring would fail the test.
    const Vector3 scale = bone->localScale();
    const Vector3 dynamic = butt->jigglers()[0].DynamicPosition;
    eng.frames(3);
    EXPECT_EQ(bone->localScale(), scale);
    EXPECT_EQ(butt->jigglers()[0].DynamicPosition, dynamic);
    a->ForceUpdate(true, false, false); // not heard while off
    // A component that still heard the rebuild would copy 0.5 into its elements; 0.15 shows that
    // it did not.
    butt->_buttStiffness = 0.5f;
    buildAll();
    EXPECT_FLOAT_EQ(butt->jigglers()[0].Stiffness, 0.15f);
}

TEST_F(JiggleRegionsTest, OnCharacterCompleteCopiesSettingsOntoTheAvatar) {
    auto* a = built("HumanFemale");
    auto* configured = eng.createObject("Config")->addComponent<avatar::ZEL_JiggleBelly>();
    configured->_bellyStiffness = 0.4f;
    configured->OnCharacterComplete(*a->zelData);
    auto* onAvatar = a->zelData->sceneObject().getComponent<avatar::ZEL_JiggleBelly>();
    ASSERT_NE(onAvatar, nullptr);
    EXPECT_FLOAT_EQ(onAvatar->_bellyStiffness, 0.4f);
    configured->_bellyStiffness = 0.2f;
    // The second call finds the component made by the first and updates it, so there is still one
    // on the avatar and the pointer taken above stays valid.
    configured->OnCharacterComplete(*a->zelData);
    EXPECT_EQ(a->zelData->sceneObject().getComponents<avatar::ZEL_JiggleBelly>().size(), 1u);
    EXPECT_FLOAT_EQ(onAvatar->_bellyStiffness, 0.2f);
}

} // namespace
