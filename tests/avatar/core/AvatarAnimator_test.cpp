/*
 * Checks which animator controller a built avatar runs and that building leaves one Animator on
 * its object. A test sets up an avatar, builds it with buildAll() and then reads the Animator's
 * state, which tells the controllers apart: Idle, Walk or Run. Controller names and race entries
 * are set before the build that is to use them. Extra controllers go into the global indexer,
 * where avatars find them by name.
 */
#include "avatar/core/RecipeUnpacker.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "tests/avatar/core/AvatarFixture.h"

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

// Searches depth first and returns the first match, or null when there is none. The transform it
// starts from is not itself compared.
engine::Transform* findBone(engine::Transform& t, const std::string& name) {
    for (engine::Transform* c : t.children()) {
        if (c->name() == name) return c;
        if (engine::Transform* d = findBone(*c, name)) return d;
    }
    return nullptr;
}

struct AvatarAnimatorTest : AvatarFixture {
    // Returns the whole list rather than the first component, so that a second Animator left by a
    // rebuild shows in its size.
    std::vector<engine::Animator*> animators(DynamicCharacterAvatar& a) {
        return a.sceneObject().getComponents<engine::Animator>();
    }
    /// Registers a copy of the committed controller under `name` whose `parameter` starts true.
    void addController(const std::string& name, const std::string& parameter) {
        // Copied so that the changed parameter stays out of the shared "Locomotion" asset, which
        // must already be in the indexer because the result is dereferenced at once.
        auto copy = std::make_shared<AnimatorControllerAsset>(
            *ZELGlobalContext::Indexer().GetAsset<AnimatorControllerAsset>("Locomotion"));
        copy->name = name;
        copy->controller.parameters.at(parameter) = true;
        ZELGlobalContext::Indexer().AddAsset(name, "test", copy);
    }
};

TEST_F(AvatarAnimatorTest, ABuiltAvatarIdlesOnItsRaceControllerAndARebuildKeepsOneAnimatorAndItsClip) {
    auto* a = addAvatar("HumanMale");
    ASSERT_GT(buildAll(), 0);
    auto list = animators(*a);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.front()->isInState("Idle"));
    EXPECT_EQ(a->zelData->animator.get(), list.front());
    auto* skeleton = a->sceneObject().getComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->playing(), "Idle");

    // The idle clip moves the bones of the built skeleton.
    engine::Transform* spine = findBone(a->transform(), "Spine");
    ASSERT_TRUE(spine);
    // Held by value, so it keeps the old pose while the clip turns the bone.
    const engine::Quaternion before = spine->localRotation();
    eng.runFor(0.5f);
    EXPECT_FALSE(spine->localRotation() == before);

    // The state has already run for half a second. If the rebuild restarted it, its time would
    // count from zero again and the check at the end would catch that.
    const float stateTime = list.front()->stateTime();
    a->BuildCharacter(true, false);
    ASSERT_GT(buildAll(), 0);
    ASSERT_EQ(animators(*a).size(), 1u);
    EXPECT_EQ(a->sceneObject().getComponents<engine::SkeletonAnimation>().size(), 1u);
    EXPECT_GT(list.front()->stateTime(), stateTime) << "the rebuild restarted the state";
}

TEST_F(AvatarAnimatorTest, TheAvatarsOwnControllerWinsOverTheRaceList) {
    // With "isWalking" true from the start this controller ends in Walk, while the race entry's
    // plain "Locomotion" would idle. The state thus shows which of the two was chosen.
    addController("StartsWalking", "isWalking");
    auto* a = addAvatar("HumanFemale");
    a->animationController = "StartsWalking";
    a->raceAnimationControllers.animators.push_back({"HumanFemale", "Locomotion"});
    ASSERT_GT(buildAll(), 0);
    ASSERT_EQ(animators(*a).size(), 1u);
    EXPECT_TRUE(animators(*a).front()->isInState("Walk"));
}

TEST_F(AvatarAnimatorTest, ARaceChangeSwitchesToTheNewRacesController) {
    addController("StartsRunning", "isRunning");
    auto* a = addAvatar("HumanFemale");
    // The entry is for HumanMale alone, so the first build, as HumanFemale, still idles and the
    // running controller takes over after the race change.
    a->raceAnimationControllers.animators.push_back({"HumanMale", "StartsRunning"});
    ASSERT_GT(buildAll(), 0);
    EXPECT_TRUE(animators(*a).front()->isInState("Idle"));
    a->ChangeRace("HumanMale");
    ASSERT_GT(buildAll(), 0);
    eng.frames(2);
    ASSERT_EQ(animators(*a).size(), 1u);
    EXPECT_TRUE(animators(*a).front()->isInState("Run"));
    EXPECT_EQ(a->sceneObject().getComponent<engine::SkeletonAnimation>()->playing(), "Run");
}

TEST_F(AvatarAnimatorTest, AnAnimatorTheSceneGaveTheAvatarIsKept) {
    auto* a = addAvatar("HumanFemale");
    // Added before the build, so the build meets an Animator that is already there.
    auto* own = a->sceneObject().addComponent<engine::Animator>();
    ASSERT_GT(buildAll(), 0);
    ASSERT_EQ(animators(*a).size(), 1u);
    EXPECT_EQ(animators(*a).front(), own);
    EXPECT_EQ(a->zelData->animator.get(), own);
    // The states are still empty, so the build gave this Animator no controller of its own
    // choosing.
    EXPECT_TRUE(own->controller().states.empty());
}

TEST_F(AvatarAnimatorTest, APlainAvatarLoadedFromARecipeRunsItsController) {
    RaceDataPtr race = ZELGlobalContext::Indexer().GetAsset<RaceData>("HumanMale");
    ASSERT_TRUE(race && race->baseRaceRecipe);
    // The avatar here is a plain ZELDynamicAvatar, so the test does by hand what leads up to a
    // build: unpack the race's base recipe, set the race on it, name a controller and load it.
    ZELRecipe recipe =
        RecipeUnpacker::Unpack(race->baseRaceRecipe->recipeString, *ZELContextBase::instance, race->raceName);
    recipe.SetRace(race);
    auto* plain = eng.createObject("Plain")->addComponent<ZELDynamicAvatar>();
    plain->animationController = "Locomotion";
    plain->Load(recipe);
    ASSERT_GT(buildAll(), 0);
    ASSERT_TRUE(plain->zelData->hasBeenBuilt());
    auto* animator = plain->sceneObject().getComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->isInState("Idle"));
    EXPECT_EQ(plain->zelData->animator.get(), animator);
}

} // namespace
