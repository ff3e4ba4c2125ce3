/*
 * Checks the webcam scene from device attitude to camera rotation, from button click to flying
 * bullet, and from camera frame to plane texture. Scene tests call load first, which fixes the
 * platform, installs the systems and runs one frame; they then queue input, step frames and look
 * at the scene objects. The texture and pixel conversion tests need no scene, and the last test
 * runs the app's binary and reads its result.
 */
#include "scenes/camera/WebCamScript.h"

#include "engine/core/SystemRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/AudioSystem.h"
#include "engine/platform/GyroscopeSystem.h"
#include "engine/platform/PixelConvert.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebCamTexture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/serial/JsonContent.h"
#include "tests/support/ShowcaseRun.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;
using showcase::WebCamScript;

namespace {

constexpr float Eps = 1e-4f;

// Compares what the rotations do to the three axes instead of their components, since q and -q are
// the same rotation with every sign reversed.
void expectSameRotation(Quaternion a, Quaternion b, const std::string& what) {
    for (Vector3 v : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
        const Vector3 ra = a * v, rb = b * v;
        EXPECT_NEAR(ra.x, rb.x, Eps) << what;
        EXPECT_NEAR(ra.y, rb.y, Eps) << what;
        EXPECT_NEAR(ra.z, rb.z, Eps) << what;
    }
}

/// The camera scene of the build order, loaded from its data with every system of the app.
struct WebCamScene : ::testing::Test {
    testing_support::TestEngine eng;
    WebCamScript* script = nullptr;
    SceneObject* camera = nullptr;

    // The silent driver is chosen once, before the first engine of this suite exists.
    static void SetUpTestSuite() { AudioSystem::useSilentDriver(); }
    // The override outlives the engine, so it is cleared here to keep one test's platform from
    // reaching the next.
    void TearDown() override { overrideMobilePlatform(std::nullopt); }

    void load(bool mobile) {
        // The platform must be settled before the scene loads, because the script arranges the
        // camera differently on a phone. The content and the systems also have to be in place
        // before loadScene, and the frame after it lets the script start before a test looks at
        // its work.
        overrideMobilePlatform(mobile);
        eng.setContent(std::make_unique<JsonContent>(std::getenv("SHOWCASE_ASSETS")));
        SystemRegistry::instance().installAll(eng);
        eng.scenes().loadScene("WebCam");
        eng.frames(1);
        camera = eng.find("Main Camera");
        ASSERT_NE(camera, nullptr) << eng.scenes().lastError();
        script = camera->getComponent<WebCamScript>();
        ASSERT_NE(script, nullptr);
    }
    // Queued input takes effect only when a frame runs, so the attitude is followed by one.
    void attitude(Quaternion q) {
        InputEvent e{InputEvent::Kind::GyroAttitude};
        e.attitude = q;
        eng.input().queue(e);
        eng.frames(1);
    }
    // Bullets already destroyed are left out even if the scene still lists them. The pointers are
    // borrowed from the scene, so callers fetch a new list after stepping frames.
    std::vector<SceneObject*> bullets() const {
        std::vector<SceneObject*> out;
        for (const auto& o : const_cast<testing_support::TestEngine&>(eng).scene().objects())
            if (o->alive() && o->name == "bullet") out.push_back(o.get());
        return out;
    }
};

// The mapping keeps x and y and negates z and w. Negating all four components changes nothing, so
// (0.6, 0, 0, -0.8) turns like (-0.6, 0, 0, 0.8): about 74 degrees around x, in the opposite sense
// to the attitude. The third column holds that equivalent form.
TEST(WebCamMapping, AttitudeBecomesXYMinusZMinusW) {
    struct Case {
        Quaternion attitude, expected, sameRotationAs;
    } cases[] = {
        {{0.6f, 0, 0, 0.8f}, {0.6f, 0, 0, -0.8f}, {-0.6f, 0, 0, 0.8f}}, // turn about x: opposite sense
        {{0, 0.6f, 0, 0.8f}, {0, 0.6f, 0, -0.8f}, {0, -0.6f, 0, 0.8f}}, // turn about y: opposite sense
        {{0, 0, 0.6f, 0.8f}, {0, 0, -0.6f, -0.8f}, {0, 0, 0.6f, 0.8f}}, // turn about z: same sense
        {{0, 0, 0, 1}, {0, 0, 0, -1}, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        const Quaternion q = WebCamScript::cameraRotationOf(c.attitude);
        // The exact components are checked too, because the rotation test below cannot tell q from
        // -q.
        EXPECT_EQ(q, c.expected);
        expectSameRotation(q, c.sameRotationAs, "mapping");
    }
}

TEST_F(WebCamScene, OnADesktopTheCameraKeepsItsParentAndTurnsWithTheAttitude) {
    load(false);
    SceneObject* camParent = eng.find("camParent");
    ASSERT_NE(camParent, nullptr);
    EXPECT_EQ(camParent->transform().position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(camParent->transform().rotation(), Quaternion::identity());
    // camParent exists on a desktop as well, but the camera stays outside it, so its local
    // rotation is the mapped attitude alone.
    EXPECT_EQ(camera->transform().parent(), nullptr);
    EXPECT_TRUE(eng.input().gyro.enabled);
    attitude({0.6f, 0, 0, 0.8f});
    expectSameRotation(camera->transform().localRotation(), {-0.6f, 0, 0, 0.8f}, "desktop");
}

TEST_F(WebCamScene, OnAPhoneTheCameraTurnsInsideCamParentTiltedAboutX) {
    load(true);
    SceneObject* camParent = eng.find("camParent");
    ASSERT_NE(camParent, nullptr);
    EXPECT_EQ(camera->transform().parent(), &camParent->transform());
    const Vector3 p = camParent->transform().position(), c = camera->transform().position();
    EXPECT_NEAR(p.y, 1.5f, Eps);
    EXPECT_NEAR(c.x - p.x, 0, Eps);
    EXPECT_NEAR(c.y - p.y, 0, Eps);
    EXPECT_NEAR(c.z - p.z, 0, Eps);
    // The identity attitude maps to (0, 0, 0, -1), which turns nothing, so the camera's world
    // rotation must equal the parent's tilt of 90 degrees.
    attitude({0, 0, 0, 1});
    expectSameRotation(camera->transform().rotation(), Quaternion::euler(90, 0, 0), "identity attitude");
    expectSameRotation(camParent->transform().rotation(), Quaternion::euler(90, 0, 0), "camParent");
}

// Each click makes one bullet at the missile location, one sound and one destruction three
// seconds later; rapid clicks overlap.
TEST_F(WebCamScene, EachClickFiresOneBulletWithOneSoundForThreeSeconds) {
    load(false);
    attitude(GyroscopeSystem::simulatedAttitude(0, 30)); // look 30 degrees to the right
    auto* fire = eng.find("Canvas/Fire")->getComponent<Button>();
    auto* sound = camera->getComponent<AudioSource>();
    auto* audio = eng.system<AudioSystem>();
    const Vector3 start = eng.find("Main Camera/MissileLocation")->transform().position();
    // The click itself advances no time, so the clock read just before it is the moment of firing.
    std::vector<double> firedAt{eng.time().timeExact()};
    fire->click();
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_EQ(sound->playCount(), 1);
    EXPECT_EQ(audio->soundsStarted(), 1);
    const Vector3 at = bullets()[0]->transform().position();
    EXPECT_NEAR(at.x, start.x, Eps);
    EXPECT_NEAR(at.y, start.y, Eps);
    EXPECT_NEAR(at.z, start.z, Eps);
    eng.frames(3);
    const Vector3 v = bullets()[0]->getComponent<RigidBody>()->velocity();
    const Vector3 forward = camera->transform().forward();
    // The force acts for a single physics step, so the speed is force times step length divided by
    // mass, and it must not have grown over the three frames.
    const float expected = WebCamScript::BulletForce * eng.time().fixedDeltaTime(); // mass 1
    EXPECT_NEAR(v.x, forward.x * expected, 0.01f * expected);
    EXPECT_NEAR(v.z, forward.z * expected, 0.01f * expected);
    // Forward x is sin 30 = 0.5 after the turn, which proves that the bullet follows the view and
    // not the scene's original heading.
    EXPECT_GT(forward.x, 0.4f);
    firedAt.push_back(eng.time().timeExact());
    fire->click();
    eng.frames(1);
    firedAt.push_back(eng.time().timeExact());
    fire->click();
    EXPECT_EQ(bullets().size(), 3u);
    EXPECT_EQ(sound->playCount(), 3);
    EXPECT_EQ(audio->soundsStarted(), 3);
    // Each bullet goes three seconds after its own click, the others still flying.
    std::vector<double> goneAt;
    // The limit of five seconds ends the loop if a bullet never goes; the count below then fails.
    while (goneAt.size() < 3 && eng.time().timeExact() < firedAt[0] + 5.0) {
        eng.frames(1);
        // A loop and not a single test, so that two bullets lost in one frame record two times.
        // Entry i is matched with click i, which relies on the oldest bullet going first.
        while (bullets().size() < 3 - goneAt.size())
            goneAt.push_back(eng.time().timeExact());
    }
    ASSERT_EQ(goneAt.size(), 3u);
    // A disappearance is noticed only after a whole frame, hence a tolerance just above one
    // sixtieth of a second.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(goneAt[i] - firedAt[i], WebCamScript::BulletLifeSeconds, 1.01 / 60.0) << "bullet " << i;
    // The count is still three, so destroying a bullet plays nothing.
    EXPECT_EQ(sound->playCount(), 3);
}

// No camera here: the plane shows the generated pattern, which moves, and the log says so once.
TEST_F(WebCamScene, ThePlaneShowsAMovingPatternWhereNoCameraExists) {
    if (!WebCamTexture::devices().empty()) GTEST_SKIP() << "this machine has a camera";
    load(false);
    auto tex = eng.find("WebCamPlane")->getComponent<MeshRenderer>()->material().mainTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex, script->webCamTexture()->texture());
    EXPECT_TRUE(script->webCamTexture()->showsTestPattern());
    // Kept as a copy, since the texture's pixels change while frames run.
    const std::vector<std::uint8_t> before = tex->face();
    eng.frames(10);
    EXPECT_NE(tex->face(), before);
    EXPECT_EQ(eng.log().count("No camera device found: showing a moving test pattern"), 1);
}

TEST(WebCamTextures, ACameraThatCannotOpenFallsBackToThePattern) {
    testing_support::TestEngine eng;
    WebCamTexture cam(eng, "/dev/no-such-video");
    cam.play();
    EXPECT_TRUE(cam.showsTestPattern());
    EXPECT_EQ(eng.log().countContaining("camera /dev/no-such-video: cannot open"), 1);
    // The pattern depends on the time passed in, so half a second between updates must change it.
    // These two updates are the two frames counted below; play adds none.
    cam.update(0.0);
    const auto first = cam.texture()->face();
    cam.update(0.5);
    EXPECT_NE(cam.texture()->face(), first);
    EXPECT_EQ(cam.framesShown(), 2);
}

// Camera frames in YUYV: a pixel pair shares its colour, and padding at row ends is skipped.
TEST(WebCamTextures, YuyvFramesBecomeRgba) {
    // Y0 U Y1 V, then 4 bytes of padding: a red pair, a blue pair, and black beside white.
    const std::uint8_t frame[] = {81, 90, 81, 240, 9,  9,   9,   9,   41, 240, 41, 110,
                                  9,  9,  9,  9,   16, 128, 235, 128, 9,  9,   9,  9};
    std::uint8_t rgba[2 * 3 * 4];
    // Two pixels take 4 bytes, but rows start 8 bytes apart. Stepping by 4 would read the 9s of
    // the padding as the second row.
    yuyvToRgba(frame, 2, 3, 8, rgba);
    // The last row has neutral colour (U and V at 128), so it shows the brightness range alone: Y
    // 16 becomes 0 and Y 235 becomes 255. The tolerance of 3 below allows for rounding.
    const int expected[6][3] = {{255, 0, 0}, {255, 0, 0}, {0, 0, 255},
                                {0, 0, 255}, {0, 0, 0},   {255, 255, 255}};
    for (int p = 0; p < 6; ++p) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(rgba[p * 4 + c], expected[p][c], 3) << "pixel " << p << " channel " << c;
        EXPECT_EQ(rgba[p * 4 + 3], 255);
    }
}

// Without a gyroscope the mouse, dragged with the right button, turns the simulated device.
TEST_F(WebCamScene, RightDragTurnsTheSimulatedGyroscope) {
    load(false);
    if (eng.system<GyroscopeSystem>()->hasDevice()) GTEST_SKIP() << "this machine has a gyroscope";
    // The button goes down before the movement is queued and comes up after the frame that
    // consumes it, so it is held for exactly that movement. The two further frames give the new
    // attitude time to reach the camera.
    const auto drag = [&](float dx, bool held) {
        if (held) eng.mouseDown(1, {600, 300});
        InputEvent e{InputEvent::Kind::MouseAxes};
        e.position = {dx, 0};
        eng.input().queue(e);
        eng.frames(1);
        if (held) eng.mouseUp(1, {600, 300});
        eng.frames(2);
    };
    // The movement without the button must be dropped and not saved up, or the yaw after the
    // second drag would come from 10 units instead of 5.
    drag(5, false);
    expectSameRotation(camera->transform().rotation(), Quaternion::identity(), "no button held");
    drag(5, true);
    const float yaw = 5 * GyroscopeSystem::DegreesPerMouseUnit;
    expectSameRotation(camera->transform().rotation(), Quaternion::euler(0, yaw, 0), "dragged right");
    EXPECT_EQ(eng.log().count("No gyroscope found: drag with the right mouse button to turn the view"), 1);
}

// The app's own run of the scene: a click on the fire button in an input script fires.
TEST(WebCamRun, TheFireButtonFiresInTheApp) {
    // The press and the release fall in successive frames, and the run ends at frame 40, well
    // within the bullet's three seconds, so the bullet is still there to be found.
    const auto r = testing_support::ShowcaseRun::run(
        SHOWCASE_BINARY, "--scene WebCam --frames 40",
        R"({"events": [{"frame": 10, "mouseDown": 0, "at": [640, 65]}, {"frame": 11, "mouseUp": 0, "at": [640, 65]}]})");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_NE(r.object("bullet"), nullptr) << r.log;
    EXPECT_NE(r.object("camParent"), nullptr);
    EXPECT_NE(r.log.find("showing a moving test pattern"), std::string::npos) << r.log;
}

} // namespace
