/*
 * Checks a camera that turns toward its target, moves along the ground with the wheel and keeps
 * its own height. Wheel events are queued and take effect in the next frame, so each test queues
 * first, runs a frame and then reads the camera's transform.
 */
#include "avatar/cameras/CameraTrack.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace avatar;
using engine::Vector3;

namespace {

struct Track : testing::Test {
    testing_support::TestEngine eng;
    CameraTrack* cam = nullptr;
    engine::SceneObject* target = nullptr;

    void SetUp() override {
        target = eng.createObject("Target");
        target->transform().setPosition({0, 0, 10});
        cam = eng.createObject("Camera")->addComponent<CameraTrack>();
        cam->target = engine::Handle<engine::Transform>(&target->transform());
    }
    void wheel(float notches) {
        engine::InputEvent e{engine::InputEvent::Kind::MouseWheel};
        e.amount = notches;
        eng.input().queue(e);
    }
};

TEST_F(Track, WheelStepsATenthOfTheHorizontalOffsetWhateverItsSize) {
    // The target is 10 away, so one step moves the camera by 1.
    wheel(-1);
    eng.frames(1);
    EXPECT_NEAR(cam->transform().position().z, 1.0f, 1e-5f);
    // The distance is now 9 and the step back is 0.9. Five notches count as one, since only the
    // direction matters.
    wheel(5);
    eng.frames(1);
    EXPECT_NEAR(cam->transform().position().z, 1.0f - 0.9f, 1e-5f);
    eng.frames(1);
    EXPECT_NEAR(cam->transform().position().z, 0.1f, 1e-5f) << "no wheel, no move";
}

TEST_F(Track, HeightNeverChangesWhileItTurnsAndZoomsTowardAMovingTarget) {
    cam->transform().setPosition({0, 1.5f, 0});
    const Vector3 path[] = {{5, 4, 5}, {-3, -2, 8}, {0, 10, -6}, {7, 0.5f, -1}, {0, 30, 0}};
    for (const Vector3& p : path) {
        target->transform().setPosition(p);
        for (float w : {-1.0f, 1.0f, -1.0f}) {
            wheel(w);
            eng.frames(1);
            EXPECT_FLOAT_EQ(cam->transform().position().y, 1.5f);
            EXPECT_NEAR(cam->transform().eulerAngles().x, 0.0f, 1e-3f);
        }
        const Vector3 d = p - cam->transform().position();
        // Almost straight above or below the target there is no usable horizontal direction. The
        // limit is a squared length, so it stands for 0.01 units.
        if (d.x * d.x + d.z * d.z > 1e-4f) {
            const Vector3 flat = Vector3{d.x, 0, d.z}.normalized();
            EXPECT_NEAR(Vector3::dot(cam->transform().forward(), flat), 1.0f, 1e-4f);
        }
    }
}

TEST_F(Track, TargetBehindTurnsHalfAroundAndOneStraightAboveTurnsNothing) {
    target->transform().setPosition({0, 0, -10});
    eng.frames(1);
    EXPECT_NEAR(cam->transform().forward().z, -1.0f, 1e-5f);

    auto* level = eng.createObject("Level")->addComponent<CameraTrack>();
    level->target = engine::Handle<engine::Transform>(&target->transform());
    // The first camera lets go of the target, and only the second one follows it from here.
    cam->target.reset();
    target->transform().setPosition({0, 20, 0});
    const engine::Quaternion before = level->transform().rotation();
    wheel(-1);
    eng.frames(1);
    // The horizontal offset is zero, so there is no direction to turn to, and a tenth of nothing
    // moves nothing despite the wheel.
    EXPECT_LT(engine::Quaternion::angle(before, level->transform().rotation()), 1e-3f);
    EXPECT_EQ(level->transform().position(), (Vector3{0, 0, 0}));
}

} // namespace
