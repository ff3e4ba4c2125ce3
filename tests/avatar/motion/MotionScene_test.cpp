/*
 * Runs the walking avatar's scene with its real content and systems, checking that the parts work
 * together: walk, jiggle, swaying hair and a cloth cape. Setup loads the scene, waits for the
 * avatar to finish building and lets it move for a while. One test then measures the movement over
 * further frames, and the other works the controls and checks that their effects arrive.
 */
#include "avatar/core/ZELGeneratorBase.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/motion/MotionDemo.h"
#include "avatar/motion/SwayBone.h"
#include "avatar/motion/TransformDeepChildExtension.h"
#include "avatar/motion/ZEL_JiggleBreasts.h"
#include "engine/anim/Animator.h"
#include "engine/core/SystemRegistry.h"
#include "engine/physics/Cloth.h"
#include "engine/serial/JsonContent.h"
#include "engine/ui/Slider.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

using engine::Vector3;

namespace {

/// The motion scene of the build order, run in-process with the app's systems.
struct MotionScene : ::testing::Test {
    testing_support::TestEngine eng;
    avatar::DynamicCharacterAvatar* avatar = nullptr;
    avatar::MotionDemo* demo = nullptr;

    void SetUp() override {
        // The asset folder can be set from outside; without that, the relative path depends on the
        // directory the test is started in.
        const char* assets = std::getenv("SHOWCASE_ASSETS");
        eng.setContent(std::make_unique<engine::JsonContent>(assets ? assets : "assets"));
        // Content and systems have to be in place before the scene loads, because its components
        // rely on both.
        engine::SystemRegistry::instance().installAll(eng);
        eng.scenes().loadScene("Motion");
        eng.frames(1);
        ASSERT_EQ(eng.scene().name(), "Motion");
        avatar = eng.scene().find("Walker/Avatar")->getComponent<avatar::DynamicCharacterAvatar>();
        demo = eng.scene().find("Motion")->getComponent<avatar::MotionDemo>();
        ASSERT_TRUE(avatar && demo);
        // The build takes place during the frames, so the loop waits for it but gives up after
        // 200, and the assertion below reports the failure.
        for (int i = 0; i < 200 && !(avatar->zelData && avatar->zelData->hasBeenBuilt()); ++i)
            eng.frames(1);
        ASSERT_TRUE(avatar->zelData && avatar->zelData->hasBeenBuilt());
        eng.frames(30);
    }
    engine::Transform* bone(const std::string& name) {
        return avatar::TransformDeepChildExtension::FindDeepChild(avatar->transform(), name);
    }
    // The true argument includes inactive objects, so the cape can still be found after
    // ToggleCloth has switched it off.
    engine::Cloth* cloth() { return avatar->sceneObject().getComponentInChildren<engine::Cloth>(true); }
};

TEST_F(MotionScene, TheWalkingAvatarJigglesSwaysAndWearsACape) {
    auto* breasts = avatar->sceneObject().getComponent<avatar::ZEL_JiggleBreasts>();
    ASSERT_TRUE(breasts && breasts->initialized());
    auto* sway = bone("Ponytail01")->sceneObject().getComponent<avatar::SwayRootBone>();
    ASSERT_TRUE(sway);
    EXPECT_EQ(sway->SwayBones.size(), 2u);
    ASSERT_TRUE(cloth());

    engine::Transform* leg = bone("LeftUpLeg");
    const engine::Quaternion legBefore = leg->localRotation();
    const Vector3 avatarBefore = avatar->transform().position();
    float ponytailLag = 0, capeSwing = 0;
    // Keeps the largest lag seen over 30 frames, since a swinging part may pass close to its rest
    // position in any single one.
    for (int i = 0; i < 30; ++i) {
        eng.frames(1);
        auto* tail = bone("Ponytail02");
        // The lag is the distance between where the bone is and where its stored resting position
        // would put it under its parent's present pose, so the walk itself does not count.
        ponytailLag =
            std::max(ponytailLag,
                     Vector3::distance(tail->position(),
                                       tail->parent()->transformPoint(sway->SwayBones[0]->localRestingPos)));
        const auto& nodes = cloth()->nodePositions();
        // The place of the last cloth node if the cape followed its transform stiffly; the
        // distance from it is the swing.
        const Vector3 hang =
            cloth()->transform().transformPoint(cloth()->restPosition(cloth()->nodeCount() - 1));
        capeSwing = std::max(capeSwing, Vector3::distance(nodes.back(), hang));
    }
    EXPECT_FALSE(leg->localRotation() == legBefore) << "the walk moves the legs";
    EXPECT_GT(Vector3::distance(avatar->transform().position(), avatarBefore), 0.2f) << "around the circle";
    EXPECT_GT(ponytailLag, 0.002f);
    EXPECT_GT(capeSwing, 0.02f);
}

TEST_F(MotionScene, TogglesAndSlidersReachTheirEffects) {
    auto* x = eng.scene().find("Canvas/Panel/X/Slider")->getComponent<engine::Slider>();
    x->setValue(5);
    // No frame runs between the slider and this check, so the change has to reach the cloth
    // directly.
    EXPECT_EQ(cloth()->externalAcceleration, Vector3(5, 0, 0));

    demo->ToggleCloth();
    EXPECT_FALSE(cloth()->sceneObject().activeInHierarchy());
    demo->ToggleJiggle();
    EXPECT_FALSE(avatar->sceneObject().getComponent<avatar::ZEL_JiggleBreasts>()->enabled());
    demo->ToggleWalk();
    // Gives the animator time to reach Idle before the position is taken. After that, ten more
    // frames must not move the avatar at all.
    eng.frames(2);
    EXPECT_EQ(avatar->sceneObject().getComponent<engine::Animator>()->currentStateName(), "Idle");
    const Vector3 at = avatar->transform().position();
    eng.frames(10);
    EXPECT_EQ(avatar->transform().position(), at);
}

} // namespace
