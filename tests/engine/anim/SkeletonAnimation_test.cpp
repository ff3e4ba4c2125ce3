/*
 * Plays small clips on a three-level bone chain and checks the arm's local pose, the fade weight
 * and the playing clip. The fixture starts Walk with no fade before each of its tests, and the
 * engine steps in quarter-second frames, so a number of frames stands for a clip time. One test
 * drives the same component through Animator states instead of direct calls. The BoneClip tests
 * need no engine: they read clips from JSON and check the values.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Folders.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

namespace {

BoneClip swing(const std::string& name, float degrees) {
    BoneClip c;
    c.name = name;
    c.length = 1.0f;
    // Keys are {time, x, y, z}, the angles in degrees. With 40 degrees the arm is at 20 at time
    // 0.25, at 40 at 0.5 and back at 0 at 1, so the rotation has no jump when the clip loops.
    c.rotation["Arm"] = {{0, 0, 0, 0}, {0.5f, degrees, 0, 0}, {1, 0, 0, 0}};
    c.position["Arm"] = {{0, 0, 0, 0}, {1, 0, 1, 0}};
    return c;
}

struct SkeletonAnimationTest : ::testing::Test {
    testing_support::TestEngine eng{1, 0.25f};
    SceneObject* body = eng.createObject("Body");
    Transform* arm = nullptr;
    SkeletonAnimation* anim = nullptr;

    void SetUp() override {
        arm = &eng.createObject("Arm")->transform();
        // The clips name only "Arm", which sits two levels below the object holding the component,
        // so the bone has to be found by name deeper than the direct children.
        arm->setParent(&eng.createObject("Shoulder")->transform());
        arm->parent()->setParent(&body->transform());
        arm->setLocalEulerAngles({0, 0, 30}); // its own pose, kept under the clip
        arm->setLocalPosition({1, 0, 0});
        anim = body->addComponent<SkeletonAnimation>();
        anim->clips = {swing("Walk", 40), swing("Run", -80)};
        // With a fade time of 0 Walk has full weight at once; the tests can then compare with its
        // keys directly.
        anim->crossFade("Walk", 0);
    }
};

TEST_F(SkeletonAnimationTest, SamplesOnTopOfTheBonesOwnPoseAndLoops) {
    eng.frames(2); // t = 0.5
    // The clip's turn is multiplied on the right of the bone's own, so it happens about the bone's
    // already tilted axes. Swapping the factors gives another pose.
    EXPECT_TRUE(arm->localRotation() == Quaternion::euler(0, 0, 30) * Quaternion::euler(40, 0, 0));
    EXPECT_NEAR(arm->localPosition().y, 0.5f, 1e-5f);
    eng.frames(2); // t = 1.0 wraps to 0
    EXPECT_TRUE(arm->localRotation() == Quaternion::euler(0, 0, 30));
    // The bone's own x of 1 plus the clip's 0. A sampler that added to its last result each frame
    // would drift away from such values.
    EXPECT_NEAR(arm->localPosition().x, 1.0f, 1e-5f);
}

TEST_F(SkeletonAnimationTest, CrossFadeBlendsOverItsTime) {
    eng.frames(1); // Walk at 0.25: 20°
    ASSERT_TRUE(anim->crossFade("Run", 1.0f));
    // An unknown name returns false and leaves the running fade to Run alone, as the blend below
    // shows.
    EXPECT_FALSE(anim->crossFade("Fly", 1.0f));
    eng.frames(1); // Walk at 0.5 (40°), Run at 0.25 (−40°), weight 0.25
    const Quaternion expected =
        Quaternion::euler(0, 0, 30) *
        Quaternion::slerp(Quaternion::euler(40, 0, 0), Quaternion::euler(-40, 0, 0), 0.25f);
    EXPECT_TRUE(arm->localRotation() == expected);
    // Three more frames bring the weight from 0.25 to exactly 1.
    eng.frames(3);
    EXPECT_FLOAT_EQ(anim->fadeWeight(), 1.0f);
    EXPECT_EQ(anim->playing(), "Run");
}

TEST_F(SkeletonAnimationTest, APoseChangedElsewhereBecomesTheBonesOwn) {
    eng.frames(1);
    arm->setLocalEulerAngles({0, 90, 0}); // a rebuild of the skeleton
    eng.frames(1);                        // t = 0.5
    // The new 90 degrees about y replace the 30 about z as the base, and the clip still runs on
    // top at its own time.
    EXPECT_TRUE(arm->localRotation() == Quaternion::euler(0, 90, 0) * Quaternion::euler(40, 0, 0));
}

TEST_F(SkeletonAnimationTest, AnimatorStatesCrossFadeTheSkeleton) {
    AnimatorController c;
    c.parameters = {{"running", false}};
    c.states = {"Walk", "Run"};
    c.transitions = {{"Walk", "Run", {{"running", true}}}};
    c.clips = {{"Walk", "Walk"}, {"Run", "Run"}};
    // The fade outlasts one 0.25 s frame, so the weight must still be below 1 in the frame after
    // the switch.
    c.crossFade = 0.5f;
    auto* animator = body->addComponent<Animator>();
    animator->setController(c);
    eng.frames(1);
    animator->setBool("running", true);
    eng.frames(1);
    EXPECT_EQ(anim->playing(), "Run");
    EXPECT_LT(anim->fadeWeight(), 1.0f);
}

TEST(BoneClip, ReadsKeysAndRejectsBadOnes) {
    const BoneClip c =
        Json::parse(R"({"name": "Idle", "length": 2, "rotation": {"Hips": [[0, 1, 2, 3], [2, 1, 2, 3]]}})")
            .get<BoneClip>();
    EXPECT_TRUE(c.loop);
    // The JSON sets no loop flag, so looping is the default, and time 5 in a clip of length 2
    // wraps to 1.
    EXPECT_FLOAT_EQ(c.wrap(5.0f), 1.0f);
    // Key times may not run backwards, here from 1 to 0.
    EXPECT_THROW(
        Json::parse(R"({"name": "X", "rotation": {"A": [[1, 0, 0, 0], [0, 0, 0, 0]]}})").get<BoneClip>(),
        std::invalid_argument);
    EXPECT_THROW(Json::parse(R"({"name": "X", "length": 0})").get<BoneClip>(), std::invalid_argument);
}

// The authored locomotion clips loop cleanly: every bone's last key is its first.
TEST(BoneClip, LocomotionClipsLoopCleanly) {
    const char* assets = std::getenv("SHOWCASE_ASSETS");
    std::ifstream in(std::string(assets ? assets : "assets") + "/animations/HumanLocomotion.json");
    ASSERT_TRUE(in);
    const auto clips = Json::parse(in).at("clips").get<std::vector<BoneClip>>();
    ASSERT_EQ(clips.size(), 3u);
    for (const BoneClip& c : clips)
        for (const auto& [bone, keys] : c.rotation) {
            const Vector3 a = BoneClip::sample(keys, 0), b = BoneClip::sample(keys, c.length);
            // The sampled angles are compared as plain numbers, so a last key of 360 would not
            // match a first key of 0.
            EXPECT_LT(Vector3::distance(a, b), 1e-3f) << c.name << " " << bone;
            EXPECT_FLOAT_EQ(keys.back()[0], c.length);
        }
}

} // namespace
