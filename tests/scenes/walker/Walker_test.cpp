/*
 * Tests the walker scene's behaviours at two levels. The fixtures build a player on a floor or an
 * animated figure in a small engine, hold keys, step frames and compare speeds, positions and
 * animator states with worked-out values. The WalkerRun tests instead start the showcase program
 * with a script of key events and read the objects and log it reports. Frame length matters: some
 * motion is scaled by time, some advances a fixed amount per frame, and key changes show once a
 * frame has run.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Resources.h"
#include "scenes/walker/FPSController.h"
#include "scenes/walker/FallRespawn.h"
#include "scenes/walker/LavaAnimator.h"
#include "scenes/walker/PlayerAnimationStateController.h"
#include "scenes/walker/Rotate.h"
#include "scenes/walker/RotatingItem.h"
#include "tests/support/ShowcaseRun.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace showcase;

namespace {

/// A first-person player standing on a wide floor, with its view object.
struct Walker : testing::Test {
    testing_support::TestEngine engine{3, 1.0f / 60.0f};
    FPSController* fps = nullptr;
    Transform* view = nullptr;

    // The floor is 1 thick and centred at y = -0.5, so its top is y = 0. It reaches 100 units from
    // the origin along x and z, an edge that the falling test walks over.
    void SetUp() override {
        engine.addSystem(std::make_unique<PhysicsWorld>(engine));
        SceneObject* floor = engine.createObject("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->setSize({200, 1, 200});
        SceneObject* player = engine.createObject("Player");
        player->transform().setPosition({0, 1.08f, 0});
        player->addComponent<CharacterController>();
        view = &engine.scene().createObject("View", &player->transform())->transform();
        fps = player->addComponent<FPSController>();
        fps->firstPerson_View = view;
    }
    // The keys go up after the last frame, with no frame run since, so values read right after
    // this call still show them held.
    void hold(std::initializer_list<KeyCode> keys, int frames) {
        for (KeyCode k : keys)
            engine.keyDown(k);
        engine.frames(frames);
        for (KeyCode k : keys)
            engine.keyUp(k);
    }
    float horizontalSpeed() const { return Vector3(fps->velocity().x, 0, fps->velocity().z).magnitude(); }
};

} // namespace

// Each frame at 1/60 s closes 19/60 of the gap between the input and its target. From 0 that gives
// 0.317 after one frame and 1 - (41/60)^10 = 0.978 after ten.
TEST_F(Walker, HoldingWEasesTheInputAndSettlesAtWalkSpeed) {
    engine.frames(10); // settle on the floor
    engine.keyDown(KeyCode::W);
    engine.frames(1);
    EXPECT_NEAR(fps->currentInputY(), 19.0f / 60.0f, 1e-5f);
    engine.frames(9);
    EXPECT_NEAR(fps->currentInputY(), 1.0f - std::pow(41.0f / 60.0f, 10.0f), 1e-4f);
    engine.frames(50);
    EXPECT_TRUE(fps->grounded());
    EXPECT_NEAR(horizontalSpeed(), 6.75f, 1e-3f);
    const float z = fps->transform().position().z;
    engine.frames(60);
    EXPECT_NEAR(fps->transform().position().z - z, 6.75f, 0.01f);
    // Releasing: each frame keeps 1 - 19/60 of the input.
    engine.keyUp(KeyCode::W);
    engine.frames(10);
    EXPECT_NEAR(fps->currentInputY(), std::pow(41.0f / 60.0f, 10.0f), 1e-3f);
}

TEST_F(Walker, ALongFrameSetsTheInputAtOnce) {
    // At this frame length 19 * dt is the whole gap, so the easing reaches 1 in a single frame.
    engine.setDt(1.0f / 19.0f);
    engine.keyDown(KeyCode::W);
    engine.frames(1);
    EXPECT_FLOAT_EQ(fps->currentInputY(), 1.0f);
}

TEST_F(Walker, DiagonalWalkingIsSlowed) {
    engine.frames(10);
    hold({KeyCode::W, KeyCode::D}, 120);
    // Both axes are scaled by 0.75, giving 5.0625 each; together that is 5.0625 * sqrt(2) = 7.16,
    // still a little above the straight speed of 6.75.
    EXPECT_NEAR(fps->diagonalFactor(), 0.75f, 1e-4f);
    EXPECT_NEAR(fps->velocity().x, 0.75f * 6.75f, 1e-3f);
    EXPECT_NEAR(fps->velocity().z, 0.75f * 6.75f, 1e-3f);
    EXPECT_NEAR(horizontalSpeed(), 7.16f, 0.01f);
}

TEST_F(Walker, OpposedKeysPreferWAndA) {
    engine.frames(10);
    hold({KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D}, 60);
    EXPECT_GT(fps->velocity().z, 0.0f);
    EXPECT_LT(fps->velocity().x, 0.0f);
}

TEST_F(Walker, GroundedSpeedPressesDownAndAirborneFallGrowsByGravity) {
    EXPECT_FALSE(fps->grounded()) << "the first frame counts as airborne";
    engine.frames(10);
    ASSERT_TRUE(fps->grounded());
    // On the ground the vertical speed does not build up: it is 0.75 * 6.75 = 5.0625 downwards
    // plus one frame of gravity, 20 / 60, about -5.396 in all.
    EXPECT_NEAR(fps->velocity().y, -0.75f * 6.75f - 20.0f / 60.0f, 1e-3f);

    // Walk off the floor's edge: horizontal motion carries on while the fall speeds up.
    fps->transform().setPosition({0, 1.08f, 85.0f});
    // From z = 85, a second and a half of walking covers about 10 units, which leaves the player
    // short of the edge at 100 with its input settled. W goes down again before another frame
    // runs, so the walk is not interrupted.
    hold({KeyCode::W}, 90);
    ASSERT_TRUE(fps->grounded());
    engine.keyDown(KeyCode::W);
    // Stops on the first airborne frame, so the 60 frames that follow add one full second of
    // gravity, 20 units per second, to the speed taken here.
    while (fps->grounded())
        engine.frames(1);
    const Vector3 leaving = fps->velocity();
    engine.frames(60);
    EXPECT_FALSE(fps->grounded());
    EXPECT_NEAR(fps->velocity().z, leaving.z, 1e-4f);
    EXPECT_NEAR(fps->velocity().y - leaving.y, -20.0f, 1e-3f);
}

TEST_F(Walker, TheViewIsHeldLevelEveryFrame) {
    struct Tilt : Behaviour {
        Transform* target = nullptr;
        void onFrame() override { target->setLocalEulerAngles({30, 40, 0}); }
    };
    fps->sceneObject().addComponent<Tilt>()->target = view; // runs after the controller
    engine.frames(1);
    view->setLocalEulerAngles({10, 20, 30});
    engine.frames(1);
    // The controller levels the view, then the tilting behaviour turns it again this frame; the
    // next frame the controller levels it before anything else reads it.
    view->setLocalEulerAngles({10, 20, 30});
    // Called directly, because a whole frame would end with Tilt's angles on the view and hide the
    // levelling.
    fps->PlayerMovement();
    EXPECT_EQ(view->localRotation(), Quaternion::identity());
}

namespace {

// Idle and Run are not linked directly; going from one to the other passes through Walk.
const char* WalkRun = R"({"parameters": {"isWalking": false, "isRunning": false}, "defaultState": "Idle",
  "states": ["Idle", "Walk", "Run"],
  "transitions": [{"from": "Idle", "to": "Walk", "when": {"isWalking": true}},
                  {"from": "Walk", "to": "Run", "when": {"isRunning": true}},
                  {"from": "Run", "to": "Walk", "when": {"isRunning": false}},
                  {"from": "Walk", "to": "Idle", "when": {"isWalking": false}}]})";

struct Figure : testing::Test {
    testing_support::TestEngine engine{3, 1.0f / 60.0f};
    Animator* animator = nullptr;
    Transform* figure = nullptr;
    void SetUp() override {
        SceneObject* o = engine.createObject("Figure");
        animator = o->addComponent<Animator>();
        animator->setController(Json::parse(WalkRun).get<AnimatorController>());
        o->addComponent<PlayerAnimationStateController>();
        figure = &o->transform();
        engine.frames(1);
    }
};

} // namespace

// Entering the walk moves the figure 1 along z and entering the run moves it 5, once each: 0, 1,
// then 6. Letting go of W clears both flags, and on pressing it again without shift only the walk
// step follows, giving 7.
TEST_F(Figure, WalkAndRunSwitchOnceWithTheirOneTimeSteps) {
    engine.keyDown(KeyCode::W);
    engine.frames(1);
    EXPECT_TRUE(animator->getBool("isWalking"));
    EXPECT_NEAR(figure->position().z, 1.0f, 1e-5f);
    engine.frames(30);
    EXPECT_NEAR(figure->position().z, 1.0f, 1e-5f) << "holding W steps no further";
    EXPECT_EQ(animator->currentStateName(), "Walk");

    engine.keyDown(KeyCode::LeftShift);
    engine.frames(5);
    EXPECT_TRUE(animator->getBool("isRunning"));
    EXPECT_NEAR(figure->position().z, 6.0f, 1e-4f);
    EXPECT_EQ(animator->currentStateName(), "Run");

    engine.keyUp(KeyCode::W);
    engine.frames(1);
    EXPECT_FALSE(animator->getBool("isRunning"));
    EXPECT_FALSE(animator->getBool("isWalking"));
    engine.keyDown(KeyCode::W);
    engine.keyUp(KeyCode::LeftShift);
    engine.frames(1);
    EXPECT_TRUE(animator->getBool("isWalking"));
    EXPECT_FALSE(animator->getBool("isRunning"));
    EXPECT_NEAR(figure->position().z, 7.0f, 1e-4f);
}

// The turn counts frames, not time. Half a second is 30 frames at 1/60 s and turns 30 degrees, but
// only 15 frames at 1/30 s and so 15 degrees; A and D together cancel out.
TEST_F(Figure, TurnsOneDegreePerFrameWhateverTheFrameRate) {
    struct Case {
        float dt;
        std::initializer_list<KeyCode> keys;
        float degreesPerSecond;
    };
    for (const Case& c :
         {Case{1.0f / 60.0f, {KeyCode::D}, 60.0f}, Case{1.0f / 30.0f, {KeyCode::D}, 30.0f},
          Case{1.0f / 60.0f, {KeyCode::A}, -60.0f}, Case{1.0f / 60.0f, {KeyCode::A, KeyCode::D}, 0.0f}}) {
        figure->setRotation(Quaternion::identity());
        engine.setDt(c.dt);
        for (KeyCode k : c.keys)
            engine.keyDown(k);
        engine.runFor(0.5f);
        for (KeyCode k : c.keys)
            engine.keyUp(k);
        // A turn to the left can read as 330 degrees, which becomes -30 before the comparison.
        float yaw = figure->eulerAngles().y;
        if (yaw > 180.0f) yaw -= 360.0f;
        EXPECT_NEAR(yaw, c.degreesPerSecond * 0.5f, 1e-2f) << c.dt;
    }
}

TEST(Props, SpinRatesAndLavaScroll) {
    testing_support::TestEngine engine(1, 1.0f / 30.0f);
    auto* item = engine.createObject("Item")->addComponent<RotatingItem>();
    auto* turn = engine.createObject("Turn")->addComponent<Rotate>();
    turn->speed = 2.0f;
    turn->transform().setEulerAngles({20, 0, 0});
    SceneObject* lava = engine.createObject("Lava");
    auto* renderer = lava->addComponent<MeshRenderer>();
    auto shared =
        std::make_shared<Material>(Shader::find(engine::Folders::processDefaults().assets, "Unlit"));
    shared->setTextureOffset("_MainTex", {0.5f, 0.25f});
    renderer->setSharedMaterial(shared);
    auto* scroll = lava->addComponent<LavaAnimator>();
    scroll->speedX = 2.0f;
    scroll->speedY = 1.0f;

    // Half a second is 15 frames of 1/30 s but 25 steps of 0.02 s. The item turns 150 * 0.5 = 75
    // degrees, the other object 25 * 2 = 50, and the texture offset goes from (0.5, 0.25) to (1.5,
    // 0.75).
    engine.runFor(0.5f);
    EXPECT_NEAR(item->transform().eulerAngles().y, 75.0f, 1e-2f) << "150 degrees per second";
    EXPECT_NEAR(turn->transform().eulerAngles().y, 50.0f, 1e-2f) << "2 degrees per 0.02 s step";
    EXPECT_NEAR(turn->transform().eulerAngles().x, 0.0f, 1e-3f) << "the world rotation is replaced";
    const Vector2 offset = renderer->material().getTextureOffset("_MainTex");
    EXPECT_NEAR(offset.x, 0.5f + 2.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(offset.y, 0.25f + 1.0f * 0.5f, 1e-4f);
    EXPECT_EQ(shared->getTextureOffset("_MainTex"), Vector2(0.5f, 0.25f))
        << "the shared material is untouched";
}

TEST(WalkerRun, WalkingWithWMovesThePlayerAndTheFigure) {
    using testing_support::ShowcaseRun;
    const ShowcaseRun r =
        ShowcaseRun::run(SHOWCASE_BINARY, "--scene 3 --frames 120 --seed 7",
                         R"({"events": [{"frame": 10, "keyDown": "W"}, {"frame": 70, "keyUp": "W"}]})");
    ASSERT_EQ(r.code, 0) << r.output;
    const engine::Json* player = r.object("Player");
    const engine::Json* figure = r.object("PlayerFigure");
    ASSERT_TRUE(player && figure);
    // W is down for 60 frames. The player, starting at z = -6, keeps walking through them, while
    // the figure takes its single step of 1 from z = -2.
    EXPECT_GT((*player)["position"][2].get<float>(), -6.0f + 5.0f);
    EXPECT_NEAR((*figure)["position"][2].get<float>(), -2.0f + 1.0f, 1e-3f);
}

TEST_F(Walker, AFallBelowTheFloorPutsThePlayerBackAtTheStart) {
    auto* respawn = fps->sceneObject().addComponent<FallRespawn>();
    // Being below this height is what triggers the return: -4.9 leaves the player alone, -30 sends
    // it back.
    respawn->floorY = -5.0f;
    engine.frames(2);
    const Vector3 start = fps->transform().position();
    fps->transform().setPosition({40, -4.9f, 40}); // still above the line: left where it is
    engine.frames(1);
    EXPECT_GT(fps->transform().position().x, 39.0f);
    fps->transform().setPosition({40, -30, 40});
    engine.frames(1);
    EXPECT_NEAR((fps->transform().position() - start).magnitude(), 0.0f, 0.2f);
    EXPECT_EQ(engine.log().count("Player fell below the floor and is back at the start"), 1);
    engine.frames(30);
    EXPECT_TRUE(fps->grounded()) << "lands on the floor again";
}

TEST(WalkerRun, TheWallsKeepTheWalkerInsideForTwentySecondsOfWalkingEachWay) {
    using testing_support::ShowcaseRun;
    // 20 seconds at 6.75 units a second carries a walker far past any edge of the ground.
    for (const char* key : {"W", "A", "S", "D"}) {
        // With --dt 0.1 the 200 frames make up the 20 seconds. The script is joined around the key
        // name, giving for example "keyDown": "W", and no event releases the key.
        const ShowcaseRun r =
            ShowcaseRun::run(SHOWCASE_BINARY, "--scene 3 --frames 200 --dt 0.1 --seed 7 --size 160x90",
                             std::string(R"({"events": [{"frame": 2, "keyDown": ")") + key + R"("}]})");
        ASSERT_EQ(r.code, 0) << r.output;
        const engine::Json* player = r.object("Player");
        ASSERT_TRUE(player);
        const float x = (*player)["position"][0], y = (*player)["position"][1], z = (*player)["position"][2];
        EXPECT_TRUE(std::abs(x) < 70 && std::abs(z) < 70 && y > 0)
            << key << ": " << x << " " << y << " " << z;
        // The upper bound of 70 alone would also hold for a player that never moved; passing 60 on
        // one axis shows that it got to the wall.
        EXPECT_GT(std::max(std::abs(x), std::abs(z)), 60.0f) << key << ": walked up to a wall";
        EXPECT_EQ(r.log.find("fell below the floor"), std::string::npos) << key;
    }
}

namespace {

// Maps 0..360 to signed angles so that swings in either direction compare directly: 335 becomes
// -25, while 20 and 180 stay as they are.
float signedDegrees(const engine::Json& angles, int axis) {
    const float a = angles[axis].get<float>();
    return a > 180.0f ? a - 360.0f : a;
}

} // namespace

TEST(WalkerRun, TheFigurePartsBreatheWalkAndRunWithTheStates) {
    using testing_support::ShowcaseRun;
    // Each case ends its run at the frame whose pose is listed, so the frame count and the frames
    // of the key events belong together: shifting one alone lands on another point of the swing.
    struct Case {
        const char* what;
        const char* script;
        int frames;
        // At a swing's height: the left leg's and left arm's pitch, the body's lean, twist and height.
        float leftLeg, leftArm, bodyLean, bodyTwist, bodyY;
        // How far the body and legs sink together, so that the soles stay on the ground.
        float sink;
    };
    // A leg of length 0.9 swung by an angle raises its sole by 0.9 * (1 - cos angle). For 40
    // degrees that is 0.2106; the walk's 0.0843 is the same formula at 25 degrees, and in both
    // cases the body height is -0.06 less the sink.
    const float runSink = 0.9f * (1.0f - std::cos(40.0f * 3.14159265f / 180.0f));
    for (const Case& c : {
             Case{"idle, at the top of a breath", R"({"events": []})", 91, 0, 0, 0, 0, -0.048f, 0},
             Case{"a quarter into the walk", R"({"events": [{"frame": 10, "keyDown": "W"}]})", 25, -25, 20, 3,
                  4, -0.1443f, 0.0843f},
             Case{"a quarter into the run",
                  R"({"events": [{"frame": 10, "keyDown": "W"}, {"frame": 11, "keyDown": "LeftShift"}]})", 20,
                  -40, 40, 15, 6, -0.06f - runSink, runSink},
         }) {
        const ShowcaseRun r = ShowcaseRun::run(
            SHOWCASE_BINARY, "--scene 3 --seed 7 --frames " + std::to_string(c.frames), c.script);
        ASSERT_EQ(r.code, 0) << r.output;
        const engine::Json* body = r.object("PlayerFigure/Body");
        const engine::Json* leftLeg = r.object("PlayerFigure/LeftLeg");
        const engine::Json* rightLeg = r.object("PlayerFigure/RightLeg");
        const engine::Json* leftArm = r.object("PlayerFigure/Body/LeftArm");
        const engine::Json* rightArm = r.object("PlayerFigure/Body/RightArm");
        ASSERT_TRUE(body && leftLeg && rightLeg && leftArm && rightArm) << c.what;
        EXPECT_NEAR(signedDegrees((*leftLeg)["rotation"], 0), c.leftLeg, 0.2f) << c.what;
        EXPECT_NEAR(signedDegrees((*rightLeg)["rotation"], 0), -c.leftLeg, 0.2f)
            << c.what << ": legs in turn";
        EXPECT_NEAR(signedDegrees((*leftArm)["rotation"], 0), c.leftArm, 0.2f) << c.what;
        EXPECT_NEAR(signedDegrees((*body)["rotation"], 0), c.bodyLean, 0.2f) << c.what;
        EXPECT_NEAR(signedDegrees((*body)["rotation"], 1), c.bodyTwist, 0.2f) << c.what;
        EXPECT_NEAR((*body)["position"][1].get<float>(), c.bodyY, 2e-3f) << c.what;
        EXPECT_NEAR((*leftLeg)["position"][1].get<float>(), -0.1f - c.sink, 2e-3f) << c.what;
        EXPECT_NEAR((*rightLeg)["position"][1].get<float>(), -0.1f - c.sink, 2e-3f) << c.what;
        EXPECT_NEAR((*rightArm)["position"][1].get<float>(), 0.56f, 1e-4f)
            << c.what << ": arms ride on the body";
    }
}
