/*
 * Checks how a Camera is found, how it maps between world and screen, and what its frustum holds.
 * The fixture gives the engine an 800 by 600 screen and one tagged camera, and the tests move or
 * reconfigure that camera. No frame is run, so results must follow from the current settings at
 * once.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderSystem.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct CameraFixture : ::testing::Test {
    testing_support::TestEngine eng;
    Camera* cam = nullptr;
    void SetUp() override {
        eng.addSystem(std::make_unique<RenderSystem>(eng)).setScreenSize(800, 600);
        SceneObject* o = eng.createObject("Main Camera");
        o->tag = "MainCamera";
        cam = o->addComponent<Camera>();
    }
};

TEST_F(CameraFixture, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(eng), cam);
    // Switching off either the component or its object must hide the camera from the lookup.
    cam->enabled = false;
    EXPECT_EQ(Camera::main(eng), nullptr);
    cam->enabled = true;
    cam->sceneObject().setActive(false);
    EXPECT_EQ(Camera::main(eng), nullptr);
}

TEST_F(CameraFixture, WorldToScreenPutsTheViewAxisAtTheCentreAndUpIsUp) {
    cam->transform().setPosition({0, 0, -10});
    Vector3 centre = cam->worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 400, 1e-3);
    EXPECT_NEAR(centre.y, 300, 1e-3);
    // The z of a screen point is its distance along the view axis in world units, which
    // screenToWorldPoint needs to go back.
    EXPECT_NEAR(centre.z, 10, 1e-4);
    Vector3 upRight = cam->worldToScreenPoint({1, 1, 0});
    EXPECT_GT(upRight.x, 400);
    EXPECT_GT(upRight.y, 300);
    // The top edge of a 60 degree view at distance 10 is tan(30) * 10 above the axis.
    Vector3 top = cam->worldToScreenPoint({0, std::tan(30.0f * Mathf::Deg2Rad) * 10.0f, 0});
    EXPECT_NEAR(top.y, 600, 1e-2);
}

TEST_F(CameraFixture, ScreenPointToRayInvertsWorldToScreen) {
    cam->transform().setPosition({2, 3, -7});
    cam->transform().setEulerAngles({10, 30, 0});
    // The camera is moved and turned off axis so that a wrong sign or order shows, and both
    // projections have to invert.
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        const Vector3 world{1.5f, 2.0f, 4.0f};
        Vector3 screen = cam->worldToScreenPoint(world);
        Ray ray = cam->screenPointToRay(screen);
        // The point lies on the ray.
        Vector3 toPoint = world - ray.origin;
        // Removes the part of toPoint that runs along the ray. What is left is the distance from
        // the point to the ray.
        Vector3 off = toPoint - ray.direction * Vector3::dot(toPoint, ray.direction);
        EXPECT_LT(off.magnitude(), 1e-3) << "orthographic " << ortho;
        Vector3 back = cam->screenToWorldPoint(screen);
        EXPECT_LT((back - world).magnitude(), 1e-3) << "orthographic " << ortho;
    }
}

TEST_F(CameraFixture, ViewportScalesThePixelRect) {
    cam->rect = Rect{0.5f, 0, 0.5f, 0.5f};
    // Half of 800 by 600, starting at half the width. The view's centre then lands at 400 + 200 =
    // 600 and 150.
    EXPECT_EQ(cam->pixelRect(), (Rect{400, 0, 400, 300}));
    cam->transform().setPosition({0, 0, -10});
    Vector3 centre = cam->worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 600, 1e-3);
    EXPECT_NEAR(centre.y, 150, 1e-3);
}

TEST_F(CameraFixture, FrustumHoldsWhatIsInFrontOnly) {
    const Frustum f = cam->frustum();
    EXPECT_TRUE(f.contains({0, 0, 5}));
    EXPECT_FALSE(f.contains({0, 0, -5}));
    EXPECT_FALSE(f.contains({0, 0, 0.1f})); // nearer than the near plane
    EXPECT_FALSE(f.contains({0, 0, 2000})); // beyond the far plane
    // At depth 5 the view is tan(30) * 5 * 800 / 600, about 3.85, wide to each side, so x = 100 is
    // far outside.
    EXPECT_FALSE(f.contains({100, 0, 5}));
    // A box that pokes into the view counts even though its centre is outside.
    EXPECT_TRUE(f.intersects(Bounds({5, 0, 5}, {3, 1, 1})));
    EXPECT_FALSE(f.intersects(Bounds({10, 0, 5}, {1, 1, 1})));
}

} // namespace
