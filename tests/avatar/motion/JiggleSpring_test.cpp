/*
 * Works through the spring step behind the jiggling bones with numbers that can be checked by
 * hand. A step derives a target point from the parent's axes, pulls a dynamic point towards it
 * under gravity, turns the bone to look at that point and stretches it by the distance between the
 * two. The motion state is handed in by the caller and carried from step to step, so its dynamic
 * point has to be seeded first; left at the origin, it would start with a large pull. The last
 * test runs the same spring inside its components and checks the diagnostic lines.
 */
#include "avatar/motion/JiggleBoneBase.h"
#include "avatar/motion/JiggleSpring.h"
#include "engine/render/DebugLines.h"
#include "engine/render/DebugLinesRenderer.h"
#include "engine/render/Mesh.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using avatar::JiggleAxes;
using avatar::JiggleMotion;
using avatar::JiggleSpringSettings;
using engine::Vector3;

namespace {

void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct JiggleSpringTest : ::testing::Test {
    testing_support::TestEngine eng;
    engine::Transform* body = &eng.createObject("Body")->transform();
    engine::Transform* bone = nullptr;
    // Kept as a member because the axes hold a pointer to the extra rotation. It has to outlive
    // the step that uses it.
    Vector3 extra{0, 0, -90};
    // The bone points along z with -x as its up direction; the null pointer means no extra
    // rotation.
    JiggleAxes axes{{0, 0, 1}, {-1, 0, 0}, nullptr};

    void SetUp() override {
        bone = &eng.createObject("Bone")->transform();
        bone->setParent(body);
        // The animation's pose, which the step replaces by the parent's axes.
        bone->setLocalEulerAngles({30, 10, 0});
    }
};

// Defaults, dynamic point seeded at the target: the first frame is gravity alone.
TEST_F(JiggleSpringTest, FirstStepFromRestWorkedByHand) {
    // With the pull at zero, the force is -0.075. Dividing by the mass 0.9 gives the acceleration
    // -0.08333, and damping leaves 0.85 of it as velocity, -0.07083. The point moves by velocity
    // plus force: -0.07083 - 0.075 = -0.14583.
    JiggleMotion m;
    m.dynamicPosition = {0, 0, 2};
    const Vector3 target = avatar::StepJiggle(*bone, axes, 2.0f, JiggleSpringSettings{}, 1.0f, m);
    expectNear(target, {0, 0, 2});
    expectNear(m.force, {0, -0.075f, 0});
    expectNear(m.acceleration, {0, -0.0833333f, 0});
    expectNear(m.velocity, {0, -0.0708333f, 0});
    expectNear(m.dynamicPosition, {0, -0.1458333f, 2});
    // Looks at the dynamic point; scale by the lag 0.1458333.
    expectNear(bone->forward(), Vector3{0, -0.1458333f, 2}.normalized());
    // The sides shrink by 0.15 × 0.1458333 = 0.021875 and the length grows by 0.2 × 0.1458333 =
    // 0.0291667.
    expectNear(bone->localScale(), {0.978125f, 0.978125f, 1.0291667f});
}

TEST_F(JiggleSpringTest, TargetFollowsTheParentNotTheAnimatedPose) {
    // A quarter turn about y carries the parent's z axis onto x, so the target is (1 + 2, 2, 3).
    // The bone's own tilt of 30 and 10 degrees would shift it if the pose were used.
    body->setPosition({1, 2, 3});
    body->setEulerAngles({0, 90, 0});
    JiggleMotion m;
    m.dynamicPosition = avatar::JiggleTargetPoint(*bone, axes.boneAxis, 2.0f); // seeded through the pose
    const Vector3 target = avatar::StepJiggle(*bone, axes, 2.0f, JiggleSpringSettings{}, 1.0f, m);
    expectNear(target, {3, 2, 3});
}

TEST_F(JiggleSpringTest, HeldStillSettlesHalfAUnitBelowWithStretch) {
    JiggleMotion m;
    m.dynamicPosition = {0, 0, 2};
    for (int i = 0; i < 400; ++i)
        avatar::StepJiggle(*bone, axes, 2.0f, JiggleSpringSettings{}, 1.2f, m);
    expectNear(m.dynamicPosition, {0, -0.5f, 2}, 1e-3f);
    expectNear(bone->localScale(), Vector3{0.925f, 0.925f, 1.1f} * 1.2f, 1e-3f);
}

TEST_F(JiggleSpringTest, WithoutGravityTheReleasedPointSwingsThroughTheTarget) {
    JiggleSpringSettings s;
    s.gravity = 0;
    JiggleMotion m;
    m.dynamicPosition = {1, 0, 2};
    std::vector<float> x;
    for (int i = 0; i < 15; ++i) {
        avatar::StepJiggle(*bone, axes, 2.0f, s, 1.0f, m);
        x.push_back(m.dynamicPosition.x);
    }
    EXPECT_NEAR(x[6], -0.6136f, 1e-3f); // 7th frame, the far side
    EXPECT_NEAR(x[14], 0.3191f, 1e-3f); // 15th frame, back
    // Still moving outwards at the 6th frame and already returning at the 8th, so the 7th is the
    // turning point.
    EXPECT_LT(x[5], x[4]);
    EXPECT_GT(x[7], x[6]);
}

TEST_F(JiggleSpringTest, ExtraRotationTurnsInOwnAxesAndSquashOffLeavesScale) {
    JiggleSpringSettings s;
    s.squashAndStretch = false;
    // An unusual starting scale: had the step written the scale at all, the base factor 1 passed
    // below would have replaced the 3.
    bone->setLocalScale({3, 3, 3});
    JiggleMotion m;
    m.dynamicPosition = {0, 0, 2};
    JiggleAxes turned = axes;
    turned.extraRotation = &extra;
    avatar::StepJiggle(*bone, turned, 2.0f, s, 1.0f, m);
    const engine::Quaternion look =
        engine::Quaternion::lookRotation(Vector3{0, -0.1458333f, 2}, Vector3{-1, 0, 0});
    // The extra rotation is multiplied on the right, so it turns the bone about its own axes after
    // the look rotation. The other order would turn it about the world axes.
    EXPECT_TRUE(bone->rotation() == look * engine::Quaternion::euler(extra));
    expectNear(bone->localScale(), {3, 3, 3});
}

TEST(JiggleBoneBehaviours, DefaultsAndDiagnosticRays) {
    testing_support::TestEngine eng;
    auto* plain = eng.createObject("Plain")->addComponent<avatar::ZELJiggleBone>();
    auto* diag = eng.createObject("Diag")->addComponent<avatar::ZEL_JiggleBoneDiagnostic>();
    auto* view = eng.createObject("Debug view")->addComponent<engine::DebugLinesRenderer>();
    EXPECT_FLOAT_EQ(plain->bDamping, 0.6f);
    EXPECT_FLOAT_EQ(plain->sideStretch, 0.25f);
    expectNear(plain->motion().dynamicPosition, {0, 0, 2}); // seeded at creation
    expectNear(diag->boneAxis, Vector3::zero());
    // The diagnostic starts with a zero axis, so the directions have to be set before the frame in
    // which the rays are recorded.
    diag->boneAxis = {0, 0, 1};
    diag->upDirection = {0, 1, 0};
    eng.frames(1);
    // Plain: stiffness 0.1, damping 0.6 → velocity −0.075/0.9 × 0.4, then plus the force.
    expectNear(plain->motion().dynamicPosition, {0, -0.0333333f - 0.075f, 2});
    const auto& rays = engine::DebugLines::shared().lines(eng.time().frameCount());
    ASSERT_EQ(rays.size(), 4u);
    expectNear(rays[0].end, {0, 0, 2}); // along the bone axis × target distance
    EXPECT_EQ(rays[0].color, engine::Color::blue());
    expectNear(rays[1].end, {0, 1, 0});
    EXPECT_EQ(rays[3].color, engine::Color::red());
    eng.frames(1); // the debug view shows them: two crossed strips of four corners per ray
    // Four rays of eight corners make 32 vertices.
    EXPECT_EQ(view->mesh()->vertices.size(), 4u * 8u);
    EXPECT_EQ(view->mesh()->colors.front(), engine::Color::blue());
    diag->debugMode = false;
    eng.frames(1);
    EXPECT_TRUE(engine::DebugLines::shared().lines(eng.time().frameCount()).empty());
}

} // namespace
