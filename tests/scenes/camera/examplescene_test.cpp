/*
 * Drives the sky viewer and the smoothed mouse look through simulated input and checks their
 * state, without looking at pixels. The viewer tests click at GUI positions, step a frame, and
 * compare the viewer's material with the skybox in the render settings. The mouse look tests have
 * a fixture of their own with a bare engine, where each frame stepped is one step of the decay.
 */
#include "scenes/camera/examplescene.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Resources.h"
#include "engine/ui/UiSystem.h"
#include "scenes/camera/SmoothMouseLook.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;
using showcase::examplescene;
using showcase::SmoothMouseLook;

namespace {

struct SkyViewerFixture : ::testing::Test {
    static constexpr float H = 720;
    testing_support::TestEngine eng;
    examplescene* viewer = nullptr;
    SceneObject* cam = nullptr;
    void SetUp() override {
        eng.addSystem(std::make_unique<RenderSystem>(eng));
        eng.addSystem(std::make_unique<UiSystem>(eng));
        // The tagged camera is made before the viewer and the first frame, because the viewer's
        // start-up is expected to put the mouse look on it.
        cam = eng.createObject("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<Camera>();
        viewer = eng.createObject("Viewer")->addComponent<examplescene>();
        eng.frames(1);
    }
    /// A click at GUI pixels from the top-left.
    void click(float x, float y) {
        // GUI positions count down from the top and mouse positions up from the bottom, so GUI y
        // 65 is sent as 655.
        eng.mouseDown(0, {x, H - y});
        eng.mouseUp(0, {x, H - y});
        eng.frames(1);
    }
    Material* sky() { return RenderSettings::of(eng).skybox.get(); }
};

TEST_F(SkyViewerFixture, StartsOnTheFirstSkyWithMouseLookOnTheCamera) {
    ASSERT_NE(viewer->currentMaterial(), nullptr);
    EXPECT_EQ(viewer->currentMaterial()->name, "Skybox2_1/Skybox2_1");
    EXPECT_EQ(sky(), viewer->currentMaterial().get());
    EXPECT_EQ(viewer->rotationDegrees(), 0);
    EXPECT_EQ(viewer->currentMaterial()->getFloat("_Rotation"), 0);
    EXPECT_NE(cam->getComponent<SmoothMouseLook>(), nullptr);
}

TEST_F(SkyViewerFixture, EachButtonLoadsItsSky) {
    // Buttons stand 40 pixels apart from y = 50; the eleventh spans 450..480.
    for (int n : {11, 7, 1}) {
        // Adding 15 hits the middle of a button 30 pixels high: the eleventh is clicked at 50 +
        // 400 + 15 = 465. Sky 1 comes last, since the viewer already starts on it and a click
        // there at first would prove nothing.
        click(200, 50 + 40.0f * static_cast<float>(n - 1) + 15);
        ASSERT_NE(viewer->currentMaterial(), nullptr);
        EXPECT_EQ(viewer->currentMaterial()->name,
                  "Skybox2_" + std::to_string(n) + "/Skybox2_" + std::to_string(n));
        EXPECT_EQ(sky(), viewer->currentMaterial().get());
    }
    click(200, 495); // below the last button
    EXPECT_EQ(viewer->currentMaterial()->name, "Skybox2_1/Skybox2_1");
}

TEST_F(SkyViewerFixture, SliderTurnsTheSkyFromTheNextFrameAndSwitchingKeepsTheTurn) {
    // The slider spans x 200..800 at y H-130; the thumb's centre reaches 500 at half way.
    eng.mouseDown(0, {500, H - (H - 110)});
    eng.mouseUp(0, {500, H - (H - 110)});
    eng.frames(1);
    // Half of a full turn of 360 degrees. The slider changes the viewer's value in this frame, and
    // the material receives it in the next, hence the second frame before reading it.
    EXPECT_NEAR(viewer->rotationDegrees(), 180, 0.5);
    eng.frames(1);
    EXPECT_NEAR(viewer->currentMaterial()->getFloat("_Rotation"), 180, 0.5);
    click(200, 50 + 40 * 4 + 15); // Skybox 5
    eng.frames(1);
    EXPECT_EQ(viewer->currentMaterial()->name, "Skybox2_5/Skybox2_5");
    EXPECT_NEAR(viewer->currentMaterial()->getFloat("_Rotation"), 180, 0.5);
}

TEST_F(SkyViewerFixture, MissingResourceLeavesNoSkyUntilAnotherButtonSucceeds) {
    Material* before = viewer->currentMaterial().get();
    // Called directly, as no button leads to a missing sky.
    viewer->selectSky("Skybox2_99/Skybox2_99");
    EXPECT_EQ(viewer->currentMaterial(), nullptr);
    EXPECT_EQ(sky(), nullptr);
    eng.frames(2); // nothing to turn; no error
    EXPECT_NE(before, nullptr);
    click(200, 50 + 15);
    EXPECT_NE(viewer->currentMaterial(), nullptr);
}

// Unlike a missing name, which just leaves no sky, a name that finds the wrong kind of resource
// throws.
TEST_F(SkyViewerFixture, ANameOfAnotherKindOfResourceIsAnError) {
    EXPECT_THROW(viewer->selectSky("rock"), EngineError); // a texture
}

struct MouseLookFixture : ::testing::Test {
    testing_support::TestEngine eng;
    SmoothMouseLook* look = nullptr;
    void SetUp() override { look = eng.createObject("Cam")->addComponent<SmoothMouseLook>(); }
    // The movement waits in the queue until the caller steps a frame.
    void axes(float dx, float dy) {
        InputEvent e{InputEvent::Kind::MouseAxes};
        e.position = {dx, dy};
        eng.input().queue(e);
    }
};

TEST_F(MouseLookFixture, TurnSpeedDecaysByATenthEachFrameAndTheCameraComesToRest) {
    look->setTurnSpeed({10, 0, 0});
    // The speed shrinks before it is applied, so the first frame turns by 9 degrees and not 10;
    // after three frames the total is 24.39.
    const float expected[] = {9, 8.1f, 7.29f};
    float total = 0;
    for (float e : expected) {
        eng.frames(1);
        EXPECT_NEAR(look->turnSpeed().x, e, 1e-4);
        total += e;
        EXPECT_NEAR(look->transform().eulerAngles().y, total, 1e-2);
    }
    eng.frames(200);
    const float rest = look->transform().eulerAngles().y;
    eng.frames(10);
    EXPECT_NEAR(look->transform().eulerAngles().y, rest, 1e-3);
    EXPECT_NEAR(rest, 90, 0.1) << "10 * 0.9 / (1 - 0.9) degrees in all";
}

TEST_F(MouseLookFixture, OnlyTheRightButtonTurnsAndUpwardDragTiltsByANegativeAngle) {
    // Stepping a frame here uses up the sideways movement before the button goes down, so it
    // cannot count in the drag that follows.
    axes(5, 0);
    eng.frames(1);
    EXPECT_EQ(look->turnSpeed(), Vector3::zero());
    eng.mouseDown(1, {0, 0});
    axes(0, 4); // dragging upward
    eng.frames(1);
    // The drag of 4 gives -4, reduced by a tenth in the same frame to -3.6. That tilt raises
    // forward by sin 3.6 degrees, about 0.063, just above the bound below.
    EXPECT_NEAR(look->turnSpeed().y, -3.6f, 1e-4);
    // A negative turn about the right axis lifts the view: forward gains height.
    EXPECT_GT(look->transform().forward().y, 0.05f);
}

} // namespace
