/*
 * Drives the orbit camera frame by frame through queued wheel, mouse and touch input and checks
 * its distance, angles and position against worked numbers. Input is queued or sent first and
 * takes effect only when a frame is stepped, so the checks on moved or zoomed cameras come after a
 * call to frames. The camera and its pivot are rebuilt for each test, with the pivot at height 1
 * because an aim point at height 0 stops the orbit. Later tests swap the pivot for a built avatar
 * or for other objects to check bone aiming and gliding between targets.
 */
#include "avatar/cameras/MouseOrbitImproved.h"
#include "avatar/core/ZELData.h"
#include "avatar/core/ZELUtils.h"
#include "tests/avatar/core/AvatarFixture.h"

#include <gtest/gtest.h>

using namespace avatar;
using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;

namespace {

/// A camera with the orbit behaviour around a plain target one unit above the ground.
struct Orbit : testing_support::AvatarFixture {
    MouseOrbitImproved* orbit = nullptr;
    engine::SceneObject* pivot = nullptr;

    void SetUp() override {
        // The base set-up comes first because it makes the avatar context current and finds the
        // generator the avatar test needs.
        AvatarFixture::SetUp();
        pivot = eng.createObject("Pivot");
        pivot->transform().setPosition({0, 1, 0});
        orbit = eng.createObject("Camera")->addComponent<MouseOrbitImproved>();
        orbit->target = engine::Handle<engine::Transform>(&pivot->transform());
    }
    // Positive notches bring the camera closer and negative ones move it away. The event waits in
    // the queue until the next frame.
    void wheel(float notches) {
        InputEvent e{InputEvent::Kind::MouseWheel};
        e.amount = notches;
        eng.input().queue(e);
    }
    void axes(Vector2 d) {
        InputEvent e{InputEvent::Kind::MouseAxes};
        e.position = d;
        eng.input().queue(e);
    }
    float camDistanceTo(Vector3 p) { return Vector3::distance(orbit->transform().position(), p); }
};

TEST_F(Orbit, WheelZoomsByScrollRateAndStopsAtTheLimits) {
    // The first frame places the camera at its starting distance of 5 from the pivot.
    eng.frames(1);
    EXPECT_NEAR(camDistanceTo({0, 1, 0}), 5.0f, 1e-4f);
    wheel(10); // axis 1: three units in
    eng.frames(1);
    EXPECT_NEAR(orbit->distance, 2.0f, 1e-4f);
    wheel(-10);
    eng.frames(1);
    EXPECT_NEAR(orbit->distance, 5.0f, 1e-4f);
    // Ten steps of 3 units would go far past zero: 5, 2, then -1, which is held at 0.5. The way
    // out is likewise held at 15.
    for (int i = 0; i < 10; ++i) {
        wheel(10);
        eng.frames(1);
    }
    EXPECT_FLOAT_EQ(orbit->distance, 0.5f);
    for (int i = 0; i < 10; ++i) {
        wheel(-10);
        eng.frames(1);
    }
    EXPECT_FLOAT_EQ(orbit->distance, 15.0f);
    // Compares the real position too, so the distance field and the placed camera cannot drift
    // apart.
    EXPECT_NEAR(camDistanceTo({0, 1, 0}), 15.0f, 1e-3f);
}

TEST_F(Orbit, TwoFingersApartZoomInAndOneFingerTurnsAFifthAsFast) {
    eng.frames(1);
    eng.touchBegin(0, {100, 100});
    eng.touchBegin(1, {200, 100});
    eng.frames(1);
    eng.touchMove(0, {50, 100});
    eng.touchMove(1, {250, 100});
    eng.frames(1);
    EXPECT_NEAR(orbit->distance, 2.0f, 1e-4f) << "100 pixels apart: 100 x 1/10 x 0.3 = 3 units in";
    eng.touchEnd(0, {50, 100});
    eng.touchEnd(1, {250, 100});
    eng.frames(2);

    // The yaw is read again before each turn, so only the movement that follows is measured.
    const float yaw = orbit->yaw();
    eng.touchBegin(0, {300, 300});
    eng.frames(1);
    eng.touchMove(0, {310, 300});
    eng.frames(1);
    // 10 pixels x 24 x 0.04 = 9.6 degrees by finger, against 10 x 120 x 0.04 = 48 by mouse.
    EXPECT_NEAR(orbit->yaw() - yaw, 10 * (120.0f / 5) * 0.04f, 1e-3f);
    eng.touchEnd(0, {310, 300});
    eng.frames(1);

    const float yaw2 = orbit->yaw();
    eng.mouseDown(1, {300, 300});
    axes({10, 0});
    eng.frames(1);
    EXPECT_NEAR(orbit->yaw() - yaw2, 10 * 120.0f * 0.04f, 1e-3f)
        << "the mouse turns five times as fast per unit";
}

TEST_F(Orbit, PitchNeverLeavesTheLimitsAndTheStartTiltFoldsOnlyBeyond360) {
    orbit->transform().setEulerAngles({350, 0, 0}); // tilted 10 degrees upward
    eng.frames(1);
    // 350 is below 360, so it is not folded to -10 but held at the upper limit of 80.
    EXPECT_FLOAT_EQ(orbit->pitch(), 80.0f);
    eng.mouseDown(1, {10, 10});
    // Starts at the upper limit and keeps pushing against it. The second loop then runs the whole
    // range down to -20, with the limit checked after each frame and not just at the end.
    for (int i = 0; i < 30; ++i) {
        axes({0, -50});
        eng.frames(1);
        EXPECT_LE(orbit->pitch(), 80.0f);
    }
    for (int i = 0; i < 60; ++i) {
        axes({0, 50});
        eng.frames(1);
        EXPECT_GE(orbit->pitch(), -20.0f);
    }
    EXPECT_FLOAT_EQ(orbit->pitch(), -20.0f);
    EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(-370, -20, 80), -10);
    // Two full turns come off: 725 - 720 = 5, which lies within the limits.
    EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(725, -20, 80), 5);
}

TEST_F(Orbit, AimPointAtOrBelowTheGroundFreezesTheOrbit) {
    pivot->transform().setPosition({0, 0, 0});
    orbit->transform().setPosition({1, 2, 3});
    // The wheel is turned as well, to show that zooming stops together with the movement.
    wheel(10);
    eng.frames(2);
    EXPECT_EQ(orbit->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(orbit->distance, 5.0f);
}

TEST_F(Orbit, AimsAtTheHeadBoneOfABuiltAvatarAndResetRestoresTheStartPose) {
    auto* a = addAvatar("HumanFemale");
    ASSERT_GT(buildAll(), 0);
    ZELData* data = a->zelData.get();
    ASSERT_TRUE(data && data->skeleton);
    // The recipe knows the bone by its human name, so the race's T-pose translates it before the
    // skeleton is asked by hash.
    const std::string bone = data->zelRecipe.raceData->TPose->BoneNameFromHumanName("Head");
    ASSERT_FALSE(bone.empty());
    engine::Transform* head = data->skeleton->GetBoneTransform(ZELUtils::StringToHash(bone));
    ASSERT_TRUE(head);
    ASSERT_GT(head->position().y, 1.0f) << "the head lies well above the avatar's origin";

    orbit->target = engine::Handle<engine::Transform>(&a->transform());
    eng.frames(1);
    EXPECT_EQ(orbit->GetTarget(), head->position());
    EXPECT_NEAR(camDistanceTo(head->position()), 5.0f, 1e-3f);
    const Vector3 toHead = (head->position() - orbit->transform().position()).normalized();
    // Two unit vectors have a dot product of 1 only when they point the same way, so the camera
    // looks straight at the head.
    EXPECT_NEAR(Vector3::dot(orbit->transform().forward(), toHead), 1.0f, 1e-4f);

    // GetTarget works out the bone at the time of the call; no frame is needed after the change.
    orbit->TargetBone = targetOpts::LeftFoot;
    EXPECT_LT(orbit->GetTarget().y, head->position().y - 1.0f);

    wheel(10);
    eng.frames(1);
    EXPECT_NEAR(orbit->distance, 2.0f, 1e-4f);
    orbit->Reset();
    eng.frames(1);
    EXPECT_FLOAT_EQ(orbit->distance, 5.0f);
}

TEST_F(Orbit, SwitchTargetGlidesOverSeveralFramesThenOrbitsTheNewTarget) {
    eng.frames(1);
    auto* other = eng.createObject("Other");
    other->transform().setPosition({6, 1, 0});
    const Vector3 start = orbit->transform().position();
    orbit->SwitchTarget(&other->transform());
    EXPECT_TRUE(orbit->switching());
    // The target stays empty during the glide and is set to the new object once the glide has
    // ended.
    EXPECT_FALSE(orbit->target);

    std::vector<float> remaining;
    // The cap of 200 frames turns a glide that never ends into a failed check instead of a hang.
    for (int i = 0; i < 200 && orbit->switching(); ++i) {
        eng.frames(1);
        // The goal keeps the old offset: the new target plus the camera's start minus the old
        // target at (0, 1, 0).
        remaining.push_back(camDistanceTo(Vector3{6, 1, 0} + (start - Vector3{0, 1, 0})));
    }
    ASSERT_FALSE(orbit->switching());
    EXPECT_GT(remaining.size(), 10u) << "a glide, not a jump";
    for (size_t i = 1; i < remaining.size(); ++i)
        EXPECT_LE(remaining[i], remaining[i - 1] + 1e-5f);
    EXPECT_EQ(orbit->target.get(), &other->transform());
    EXPECT_NEAR(camDistanceTo({6, 1, 0}), 5.0f, 0.02f);

    // A second switch during a glide replaces the first; the camera goes on from where it is.
    orbit->SwitchTarget(&pivot->transform());
    eng.frames(3);
    auto* third = eng.createObject("Third");
    third->transform().setPosition({-6, 1, 0});
    const Vector3 mid = orbit->transform().position();
    orbit->SwitchTarget(&third->transform());
    eng.frames(1);
    const Vector3 goal = Vector3{-6, 1, 0} + (start - Vector3{0, 1, 0});
    // One frame covers 7/60 of the gap that is left, so a gap of 6 units gives a step of 0.7.
    EXPECT_NEAR(Vector3::distance(orbit->transform().position(), mid),
                Vector3::distance(mid, goal) * 7.0f / 60.0f, 0.05f)
        << "one smoothing step from where the first glide left it";
    for (int i = 0; i < 300 && orbit->switching(); ++i)
        eng.frames(1);
    EXPECT_EQ(orbit->target.get(), &third->transform());
}

} // namespace
