/*
 * Checks what happens to references into an avatar when the thing they point at is destroyed or
 * replaced. Each test first gets a working reference or component, then destroys its counterpart,
 * and then expects either a clear MissingReferenceError or quiet continued running. It ends by
 * showing that a fresh lookup or a new build works again where that applies.
 */
#include "avatar/core/ZELSkeleton.h"
#include "avatar/definition/AvatarViewerDemo.h"
#include "engine/core/Scene.h"
#include "tests/avatar/core/AvatarFixture.h"

using namespace avatar;
using testing_support::AvatarFixture;

namespace {

using AvatarHandlesTest = AvatarFixture;

TEST_F(AvatarHandlesTest, DnaHandlesOfAReplacedRecipeRefuseClearlyAndFreshOnesWork) {
    auto* a = addAvatar("HumanFemale");
    ASSERT_GT(buildAll(), 0);
    auto stale = a->GetDNA().at("height");
    ASSERT_TRUE(stale.Owner.get());
    // Set writes through to the avatar's DNA set, which the separate lookup on the next line
    // confirms.
    stale.Set(0.7f);
    EXPECT_FLOAT_EQ(a->GetDNA().at("height").Get(), 0.7f);

    a->BuildCharacter(true, false); // assembles a new recipe with new DNA sets
    // No frame has run since BuildCharacter, so the old set is already gone when that call
    // returns.
    EXPECT_FALSE(stale.Owner.get());
    try {
        stale.Set(0.2f);
        ADD_FAILURE() << "a handle to a destroyed DNA set wrote somewhere";
    } catch (const engine::MissingReferenceError& e) {
        // The message has to name the DNA entry, so that whoever kept the old handle can find it.
        EXPECT_NE(std::string(e.what()).find("'height'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(stale.Get(), engine::MissingReferenceError);
    EXPECT_FLOAT_EQ(stale.Value, 0.7f) << "a refused Set leaves the handle as it was";

    auto fresh = a->GetDNA().at("height");
    EXPECT_FLOAT_EQ(fresh.Get(), 0.7f) << "the rebuild kept the value";
    fresh.Set(0.3f);
    EXPECT_FLOAT_EQ(a->GetDNA().at("height").Value, 0.3f);
}

TEST_F(AvatarHandlesTest, AViewerDemoAndItsAvatarMayGoInEitherOrder) {
    // The demo goes before the avatar is built: the build's event must not reach it.
    auto* first = addAvatar("HumanFemale", "First");
    auto* demo = first->sceneObject().addComponent<AvatarViewerDemo>();
    eng.frames(1); // the demo's first frame subscribes to the avatar
    // The destroyed demo is gone after the next frame. The check that follows makes sure the build
    // has not finished by then, or the case would prove nothing.
    eng.destroy(demo);
    eng.frames(1);
    ASSERT_FALSE(first->zelData->hasBeenBuilt()) << "the demo went first";
    ASSERT_GT(buildAll(), 0);
    EXPECT_TRUE(first->zelData->hasBeenBuilt());

    // The avatar goes after it was built: the demo's frames carry on without it.
    auto* second = addAvatar("HumanMale", "Second");
    auto* demo2 = second->sceneObject().addComponent<AvatarViewerDemo>();
    demo2->reshapeAfterSeconds = 2.0f;
    ASSERT_GT(buildAll(), 0);
    ASSERT_FALSE(demo2->reshaped());
    // This destroys the avatar component and not its scene object, so demo2 lives on and can still
    // be read.
    eng.destroy(second);
    // Errors logged earlier are allowed; only the frames without the avatar must add none.
    const auto errors = eng.log().countLevel(engine::LogLevel::Error);
    // Three seconds go past the 2 second mark at which the demo would have reshaped its avatar.
    eng.runFor(3.0f);
    EXPECT_FALSE(demo2->reshaped());
    EXPECT_EQ(eng.log().countLevel(engine::LogLevel::Error), errors);
}

TEST_F(AvatarHandlesTest, ASkeletonWhoseRigIsDestroyedSaysSoAndTheNextMeshBuildMakesANewRig) {
    auto* a = addAvatar("HumanFemale");
    ASSERT_GT(buildAll(), 0);
    ZELSkeleton& skeleton = *a->zelData->skeleton;
    ASSERT_TRUE(skeleton.HasRoot());
    // destroyNow acts at once, so the skeleton must notice the loss without a frame in between.
    eng.scene().destroyNow(skeleton.root().sceneObject());
    EXPECT_FALSE(skeleton.HasRoot());
    EXPECT_THROW(skeleton.root(), engine::MissingReferenceError);

    a->ForceUpdate(true, false, true);
    ASSERT_GT(buildAll(), 0);
    // The skeleton is read again through zelData, so the checks hold for whichever skeleton the
    // avatar has after the build.
    ASSERT_TRUE(a->zelData->skeleton->HasRoot());
    // The new rig hangs under the avatar itself as its child named Root.
    EXPECT_EQ(&a->zelData->skeleton->root(), a->transform().find("Root"));
    EXPECT_GT(a->zelData->skeleton->BoneCount(), 10);
}

} // namespace
