/*
 * Covers the search for a transform by name and the life of extra bones that a worn item brings
 * along. The jiggle component puts a sway root on the top bone of the chain and registers that
 * bone with a cleaner on the avatar, together with the recipe worn in the watched slot. When a
 * rebuild finds that recipe gone, the cleaner takes the chain out of both the skeleton and the
 * scene. The tests change the slot, rebuild, and look in both places.
 */
#include "avatar/core/ZELUtils.h"
#include "avatar/motion/SwayBone.h"
#include "avatar/motion/TransformDeepChildExtension.h"
#include "avatar/motion/ZELBoneCleaner.h"
#include "avatar/motion/ZELDynamicBoneJiggle.h"
#include "tests/avatar/core/AvatarFixture.h"

#include <gtest/gtest.h>

using avatar::TransformDeepChildExtension;

namespace {

TEST(FindDeepChild, DirectChildWinsThenFirstSubtreeInOrder) {
    testing_support::TestEngine eng;
    auto make = [&](const std::string& name, engine::Transform* parent) {
        auto* t = &eng.createObject(name)->transform();
        if (parent) t->setParent(parent);
        return t;
    };
    auto* top = make("Top", nullptr);
    auto* a = make("A", top);
    // Lies three levels below Top, one deeper than the X under B, yet is found first. The search
    // looks at direct children and then goes through one whole subtree after another; it does not
    // go level by level.
    auto* deepX = make("X", make("A1", a));
    auto* b = make("B", top);
    auto* bx = make("X", b);
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(*top, "X"), deepX); // first subtree holds it
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(*b, "X"), bx);
    auto* directX = make("X", top);
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(*top, "X"), directX);
    // A name with a slash is followed as a path from the start, which reaches the X under B
    // although a direct child X exists.
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(*top, "B/X"), bx);
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(*top, "Nope"), nullptr);
}

/// A built avatar whose long hair brings a chain of extra bones, as a worn item does.
struct BoneCleanerTest : testing_support::AvatarFixture {
    avatar::DynamicCharacterAvatar* a = nullptr;
    avatar::ZELDynamicBoneJiggle* jiggle = nullptr;

    void SetUp() override {
        AvatarFixture::SetUp();
        a = addAvatar("HumanFemale");
        // The build has to come before the jiggle is used, since the hair's bones join the
        // skeleton there.
        ASSERT_GT(buildAll(), 0);
        ASSERT_EQ(a->GetWardrobeItemName("Hair"), "FemaleHairLong");
        jiggle = eng.createObject("Jiggle")->addComponent<avatar::ZELDynamicBoneJiggle>();
        jiggle->jiggleBoneName = "Ponytail01";
        jiggle->exceptions = {"Ponytail03", "NotABone"};
        jiggle->reduceEffect = 0.5f;
        jiggle->deleteBoneWithSlot = true;
        jiggle->slotToWatch = "Hair";
    }
    avatar::ZELSkeleton& skeleton() { return *a->zelData->skeleton; }
    // Asks the skeleton's own table, while find below asks the scene. Removal has to reach both,
    // so the tests check them separately.
    bool inSkeleton(const std::string& bone) {
        return skeleton().HasBone(avatar::ZELUtils::StringToHash(bone));
    }
    engine::Transform* find(const std::string& bone) {
        return TransformDeepChildExtension::FindDeepChild(a->transform(), bone);
    }
    // BuildCharacter requests the build, buildAll carries it out, and the extra frame lets
    // destroyed bone objects really disappear before find looks for them.
    void rebuild() {
        a->BuildCharacter();
        buildAll();
        eng.frames(1); // destructions take effect at the end of a frame
    }
};

TEST_F(BoneCleanerTest, ChainSwaysAndLeavesWithItsItem) {
    ASSERT_NE(find("Ponytail01"), nullptr) << "the long hair brings its bones";
    ASSERT_TRUE(inSkeleton("Ponytail02"));
    jiggle->AddJiggle(*a->zelData);
    auto* root = find("Ponytail01")->sceneObject().getComponent<avatar::SwayRootBone>();
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->inertia, 0.5f);
    ASSERT_EQ(root->Exclusions.size(), 2u); // the missing name excludes nothing
    EXPECT_EQ(root->SwayBones.size(), 1u);  // Ponytail02; Ponytail03 is excluded
    auto* cleaner = a->sceneObject().getComponent<avatar::ZELBoneCleaner>();
    ASSERT_NE(cleaner, nullptr);
    ASSERT_EQ(cleaner->removalRegister.size(), 1u);
    EXPECT_EQ(cleaner->removalRegister[0].recipe, "FemaleHairLong");

    rebuild(); // same item: nothing goes
    EXPECT_EQ(cleaner->removalRegister.size(), 1u);
    EXPECT_TRUE(inSkeleton("Ponytail01"));

    a->ClearSlot("Hair");
    rebuild();
    EXPECT_TRUE(cleaner->removalRegister.empty());
    // Just the top bone is listed, yet its children go as well, as the loop below checks.
    EXPECT_EQ(cleaner->KillBones, std::vector<std::string>{"Ponytail01"});
    for (const char* bone : {"Ponytail01", "Ponytail02", "Ponytail03"}) {
        EXPECT_FALSE(inSkeleton(bone)) << bone;
        EXPECT_EQ(find(bone), nullptr) << bone;
    }
    // No bone of the skeleton is left without its object.
    for (std::int32_t hash : skeleton().BoneHashes())
        EXPECT_NE(skeleton().GetBoneTransform(hash), nullptr);
}

// An unknown bone name does not stop the registration, so the cleaner exists with one entry.
// Turning it off ends its listening to the avatar, and turning it on again does not restore that,
// so the entry outlives the cleared slot.
TEST_F(BoneCleanerTest, MissingTopBoneStillRegistersAndDeactivatedCleanerStops) {
    jiggle->jiggleBoneName = "NoSuchBone";
    jiggle->AddJiggle(*a->zelData);
    auto* cleaner = a->sceneObject().getComponent<avatar::ZELBoneCleaner>();
    ASSERT_NE(cleaner, nullptr);
    EXPECT_EQ(cleaner->removalRegister.size(), 1u);
    cleaner->setEnabled(false);
    cleaner->setEnabled(true);
    a->ClearSlot("Hair");
    rebuild();
    EXPECT_EQ(cleaner->removalRegister.size(), 1u); // no longer listening
}

} // namespace
