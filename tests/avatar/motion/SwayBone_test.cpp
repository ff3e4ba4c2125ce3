/*
 * Checks the spring-like bones that trail behind a moving parent, on a chain of three transforms.
 * SetupBoneChains scans below the root and fills SwayBones, after which each bone is advanced by
 * DoUpdate or the whole chain by onPhysicsStep. Some tests call these directly to count exact
 * steps, while others run engine frames to cover the scheduling as well. The last group repeats
 * the limit and settling checks at several frame rates.
 */
#include "avatar/motion/SwayBone.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector3;

namespace {

/// Root → A → B, each 1 unit below its parent.
struct Chain {
    testing_support::TestEngine eng;
    engine::Transform* root;
    engine::Transform* a;
    engine::Transform* b;
    avatar::SwayRootBone* sway;

    explicit Chain(float dt = testing_support::TestEngine::DefaultDt) : eng(1, dt) {
        root = &eng.createObject("Root")->transform();
        a = &eng.createObject("A")->transform();
        // Parenting comes before the local position, because that position is measured from the
        // parent.
        a->setParent(root);
        a->setLocalPosition({0, -1, 0});
        b = &eng.createObject("B")->transform();
        b->setParent(a);
        b->setLocalPosition({0, -1, 0});
        sway = root->sceneObject().addComponent<avatar::SwayRootBone>();
    }
    // Works for A and B alike, since both rest at (0, -1, 0) in their parent's space; B is thus
    // measured from where A is now, not from A's rest position.
    float offRest(engine::Transform* t) const {
        return Vector3::distance(t->position(), t->parent()->transformPoint({0, -1, 0}));
    }
};

TEST(SwayBone, SteadyParentMotionTrailsSixAndAHalfSteps) {
    Chain c;
    c.sway->SetupBoneChains();
    auto* bone = c.sway->SwayBones[0].get();
    const float u = 0.01f;
    // After 400 steps the start-up swing has died out and only the constant lag is left: 6.5 ×
    // 0.01 = 0.065 units behind the rest point.
    for (int i = 1; i <= 400; ++i) {
        c.root->setPosition({u * i, 0, 0});
        bone->DoUpdate(c.sway->step);
    }
    EXPECT_NEAR(c.root->transformPoint({0, -1, 0}).x - c.a->position().x, 6.5f * u, 1e-4f);
}

TEST(SwayBone, ReleasedBoneOvershootsByAboutThreePercent) {
    Chain c;
    c.sway->SetupBoneChains();
    auto* bone = c.sway->SwayBones[0].get();
    c.a->setPosition({0.5f, -1, 0}); // released half a unit off rest, within the limit
    // The stored world position has to match the new place, so that the bone starts from there at
    // rest.
    bone->LastWorldPos = c.a->position();
    float far = 0;
    for (int i = 0; i < 600; ++i) {
        bone->DoUpdate(c.sway->step);
        far = std::min(far, c.a->position().x);
    }
    // An overshoot of 0.034 means the bone passes its rest point by about 0.017 units after
    // starting 0.5 away.
    EXPECT_NEAR(-far / 0.5f, 0.034f, 0.004f);
    EXPECT_NEAR(c.a->position().x, 0.0f, 1e-4f);
}

TEST(SwayBone, ScanIsDepthFirstAndSkipsExclusionsAndListedBones) {
    Chain c;
    c.sway->inertia = 0.5f;
    c.sway->SetupBoneChains();
    ASSERT_EQ(c.sway->SwayBones.size(), 2u);
    EXPECT_EQ(&c.sway->SwayBones[0]->transform(), c.a);
    EXPECT_FLOAT_EQ(c.sway->SwayBones[1]->inertia, 0.5f);
    // A second scan must not list the same bones twice, or they would be updated twice per step.
    c.sway->SetupBoneChains();
    EXPECT_EQ(c.sway->SwayBones.size(), 2u);

    Chain d;
    d.sway->Exclusions.emplace_back(d.a);
    d.sway->SetupBoneChains();
    EXPECT_TRUE(d.sway->SwayBones.empty()); // A and everything below it
}

TEST(SwayBone, ZeroRestOffsetAndOrientOnlyHoldTheBone) {
    Chain c;
    c.b->setLocalPosition(Vector3::zero());
    c.sway->OrientOnly = false;
    c.sway->SetupBoneChains();
    // The limit scales with the rest length, so a bone lying on its parent gets a reach of 0 and
    // has no room to sway.
    EXPECT_FLOAT_EQ(c.sway->SwayBones[1]->MaxDistance, 0.0f);
    c.root->setPosition({0.3f, 0, 0});
    c.eng.frames(10);
    EXPECT_LT(Vector3::distance(c.b->position(), c.a->position()), 1e-5f);

    Chain o;
    o.sway->OrientOnly = true;
    o.eng.frames(1);
    o.root->setPosition({5, 0, 0});
    o.eng.frames(5);
    EXPECT_EQ(o.a->localPosition(), Vector3(0, -1, 0)); // follows its parent rigidly
    // The force is still worked out in this mode; it just doesn't move the bone.
    EXPECT_NE(o.sway->SwayBones[0]->currentForce, Vector3::zero());
}

TEST(SwayBone, SettingsReachTheChainEachStepOnlyWhenAsked) {
    Chain c;
    c.sway->SetupBoneChains();
    c.sway->inertia = 0.1f;
    c.sway->onPhysicsStep();
    EXPECT_FLOAT_EQ(c.sway->SwayBones[0]->inertia, 0.75f); // not until the next scan
    c.sway->UpdateChangesEachFrame = true;
    c.sway->limit = 5;
    c.sway->onPhysicsStep();
    EXPECT_FLOAT_EQ(c.sway->SwayBones[0]->inertia, 0.1f);
    // A limit of 5 would give 5 × 1 = 5 if it were applied again; the 2 from set-up stays.
    EXPECT_FLOAT_EQ(c.sway->SwayBones[0]->MaxDistance, 2.0f); // fixed at set-up
}

// The bones sway on the fixed physics step, so the effect is the same at any frame rate: the
// chain stays within its limit under violent motion and settles back to rest.
class SwayFrameRate : public ::testing::TestWithParam<int> {};

TEST_P(SwayFrameRate, StaysWithinTheLimitAndSettles) {
    Chain c(1.0f / static_cast<float>(GetParam()));
    c.eng.frames(1);
    float worst = 0;
    while (c.eng.time().timeExact() < 2.0) {
        const float t = static_cast<float>(c.eng.time().timeExact());
        c.root->setPosition({40.0f * std::sin(t * 9.0f), 10.0f * std::cos(t * 13.0f), 0});
        c.eng.frames(1);
        worst = std::max({worst, c.offRest(c.a), c.offRest(c.b)});
    }
    EXPECT_LE(worst, 2.0f + 1e-4f); // limit 2 × rest length 1
    // Without this lower bound the test would also pass if the bones hardly moved.
    EXPECT_GT(worst, 1.9f);         // and the motion reached it
    c.root->setPosition({3, 1, 0});
    c.eng.runFor(6.0f);
    EXPECT_LT(c.offRest(c.a), 1e-3f);
    EXPECT_LT(c.offRest(c.b), 1e-3f);
}

TEST_P(SwayFrameRate, TeleportLandsOnTheLimitSphereThenSwingsIn) {
    Chain c(1.0f / static_cast<float>(GetParam()));
    c.eng.frames(1);
    c.root->setPosition({100, 0, 0});
    // One direct step shows the state right after the clamp, which a frame holding several steps
    // would hide. The rest point is at x = 100 and the bone comes from x = 0, so the limit of 2
    // leaves it at 98.
    c.sway->onPhysicsStep();
    EXPECT_NEAR(c.offRest(c.a), 2.0f, 1e-3f);
    EXPECT_NEAR(c.a->position().x, 98.0f, 1e-3f); // on its own side
    c.eng.runFor(6.0f);
    EXPECT_LT(c.offRest(c.a), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Fps, SwayFrameRate, ::testing::Values(30, 60, 120));

} // namespace
