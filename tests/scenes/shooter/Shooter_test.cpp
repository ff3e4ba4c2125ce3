/*
 * Plays the shooter scene through touches, keys and time, then checks the log, the score and the
 * objects left behind. The fixture wires camera, spawn point, launcher and score display in code;
 * a touch aimed with screenOf leads to a missile, its contact to an explosion, a delayed removal
 * and, for an enemy, a point. The score lives in the static ShowScore::score_count, which outlasts
 * a test and is reset when a display starts. The last two tests use the packaged scene instead,
 * one through the program itself and one by loading "Space" into a test engine.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/JsonContent.h"
#include "engine/ui/Text.h"
#include "scenes/shooter/CameraMovementShip.h"
#include "scenes/shooter/ChangPositionMissileSpawn.h"
#include "scenes/shooter/CreateEnemies.h"
#include "scenes/shooter/InstantiateMissileOnRayCast_Enemy.h"
#include "scenes/shooter/ScoreUpdateOnCollision.h"
#include "scenes/shooter/ShowScore.h"
#include "scenes/shooter/SpaceShip_Bullet.h"
#include "scenes/shooter/Temp_Code.h"
#include "tests/support/ShowcaseRun.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;
using namespace showcase;

namespace {

/// A space scene built in code on the real templates: physics, a main camera at the origin
/// looking along +z, the missile spawn point and the launcher.
struct Shooter : testing::Test {
    testing_support::TestEngine engine{11, 1.0f / 60.0f};
    Camera* camera = nullptr;

    // Order matters: the spawn point refers to the camera object and the launcher to the spawn
    // point, so each is created before its user. The closing frame lets the components start,
    // which also sets the static score back to 0 after an earlier test.
    void SetUp() override {
        const char* assets = std::getenv("SHOWCASE_ASSETS");
        engine.setContent(std::make_unique<JsonContent>(assets ? assets : "assets"));
        engine.addSystem(std::make_unique<PhysicsWorld>(engine));
        SceneObject* cam = engine.createObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->addComponent<Camera>();
        SceneObject* spawn = engine.createObject("MissileSpawn");
        spawn->addComponent<ChangPositionMissileSpawn>()->cameraObj = cam;
        auto* launcher = engine.createObject("Launcher")->addComponent<InstantiateMissileOnRayCast_Enemy>();
        launcher->instantiationPos = spawn;
        SceneObject* canvas = engine.createObject("Score");
        canvas->addComponent<Text>();
        canvas->addComponent<ShowScore>();
        canvas->addComponent<ScoreUpdateOnCollision>();
        engine.frames(1);
    }
    SceneObject* enemyAt(Vector3 p) {
        return engine.instantiate("Enemy_Spaceship", p, Quaternion::identity());
    }
    // Drops the depth, leaving the screen point a touch needs to land on the given world point.
    // The result holds for the camera's and the target's current positions, so take it right
    // before the touch if either moves.
    Vector2 screenOf(Vector3 world) {
        const Vector3 s = camera->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Counts since the last clear of the log; tests that compare exact numbers clear it first.
    int logged(const std::string& line) { return engine.log().count(line); }
    std::string scoreText() { return engine.find("Score")->getComponent<Text>()->text; }
};

} // namespace

TEST_F(Shooter, FirstWaveOfSixComesAfterFiveSecondsWithSevenLogLines) {
    // Drops whatever the fixture's setup logged, because the full message list is compared below.
    engine.log().clear();
    engine.createObject("Waves")->addComponent<CreateEnemies>();
    engine.runFor(4.9f);
    EXPECT_TRUE(engine.findWithTag("Enemy").empty());
    // 4.9 + 0.15 = 5.05 s, just past the five-second check. The list starts with 0 because the
    // check counts ships before it creates any.
    engine.runFor(0.15f);
    const std::vector<std::string> expected = {"No of Enemies currently in gameworld are: 0",
                                               "Enemies Created!!!",
                                               "Enemies Created!!!",
                                               "Enemies Created!!!",
                                               "Enemies Created!!!",
                                               "Enemies Created!!!",
                                               "Enemies Created!!!"};
    EXPECT_EQ(engine.messages(), expected);
    const auto ships = engine.findWithTag("Enemy");
    ASSERT_EQ(ships.size(), 6u);
    for (SceneObject* s : ships) {
        const Vector3 p = s->transform().position();
        // Spawn box, widened by the patrol travelled since the wave.
        EXPECT_TRUE(p.x >= -40 && p.x <= 27 && p.y >= 10 && p.y <= 19.6f && p.z >= -58 && p.z <= -1.9f + 0.2f)
            << p.x << " " << p.y << " " << p.z;
    }
    // Six ships are more than three: the next check only counts.
    engine.log().clear();
    // Runs to 10.05 s and so takes in exactly one more check.
    engine.runFor(5.0f);
    EXPECT_EQ(engine.messages(), std::vector<std::string>{"No of Enemies currently in gameworld are: 6"});
}

TEST_F(Shooter, SpawnPositionsStayInsideTheBoxForManyDraws) {
    auto* waves = engine.createObject("Waves")->addComponent<CreateEnemies>();
    for (int i = 0; i < 200; ++i)
        waves->CreateEnemiesFunc();
    engine.frames(1);
    for (SceneObject* s : engine.findWithTag("Enemy")) {
        const Vector3 p = s->transform().position();
        // The z margin is 0.02 here and 0.2 in the wave test, since a single frame of patrol has
        // passed.
        ASSERT_TRUE(p.x >= -40 && p.x <= 27 && p.y >= 10 && p.y <= 19.6f && p.z >= -58 &&
                    p.z <= -1.9f + 0.02f);
    }
}

TEST_F(Shooter, OnlyATouchThatBeginsOnAnEnemyFiresOneMissile) {
    SceneObject* ship = enemyAt({0, 0, 30});
    SceneObject* rock = engine.createObject("rock");
    rock->tag = "Asteroid";
    rock->transform().setPosition({-8, 0, 30});
    // The collider makes the rock something a ray can hit, so the zero expected for it comes from
    // its not being an enemy and not from a miss.
    rock->addComponent<BoxCollider>();
    engine.frames(1);
    // The ship sits on the camera's axis, where movement along z leaves the screen point
    // unchanged. The point therefore still fits in the third case, 26 frames later.
    const Vector2 onShip = screenOf(ship->transform().position());
    struct Case {
        const char* what;
        Vector2 at;
        int missiles;
    };
    // The ship comes last because its missile changes the scene, while the first two cases should
    // leave it as it was.
    for (const Case& c : {Case{"empty space", {20, 20}, 0}, Case{"an asteroid", screenOf({-8, 0, 30}), 0},
                          Case{"the ship", onShip, 1}}) {
        engine.log().clear();
        engine.touchBegin(0, c.at);
        engine.frames(1);
        // Neither dragging by 5 pixels nor holding for ten frames may fire again, which is why the
        // ship case still expects 1.
        engine.touchMove(0, {c.at.x + 5, c.at.y});
        engine.frames(1);
        engine.frames(10); // held
        // Ends touch 0 so that the next case's touchBegin counts as a new touch.
        engine.touchEnd(0, c.at);
        engine.frames(1);
        EXPECT_EQ(logged("Missiles Fired!!!"), c.missiles) << c.what;
    }
}

TEST_F(Shooter, AHitExplodesRemovesTheShipASecondLaterAndScores) {
    SceneObject* ship = enemyAt({0, 0, 30});
    engine.frames(1);
    EXPECT_EQ(scoreText(), "0");
    engine.touchBegin(0, screenOf(ship->transform().position()));
    // One launch step reaches up to 4000 / 60, about 66.7 units, so three frames are enough for a
    // ship 30 units away to be hit and the score text to change.
    engine.frames(3);
    EXPECT_EQ(logged("Missile collided with Enemy spaceship!!!"), 1);
    EXPECT_EQ(ShowScore::score_count, 1);
    EXPECT_EQ(scoreText(), "1");
    EXPECT_EQ(engine.find("missileRayCast"), nullptr) << "the missile is gone after its contact";
    ASSERT_NE(engine.find("BigExplosion Variant"), nullptr);
    // The objects are destroyed while the test runs. A handle then turns false, whereas a plain
    // pointer would dangle. Only one explosion exists at this point, so the handle follows the
    // first.
    Handle<SceneObject> shipHandle(ship), explosion(engine.find("BigExplosion Variant"));

    // A second missile inside that second scores again.
    engine.touchEnd(0, {0, 0});
    // The release needs a frame of its own before touch 0 can begin again. Up to the second hit
    // only a few frames pass, far less than the second the ship has left.
    engine.frames(1);
    engine.touchBegin(0, screenOf(ship->transform().position()));
    engine.frames(3);
    EXPECT_EQ(ShowScore::score_count, 2);
    engine.touchEnd(0, {0, 0});
    // Now about 1.1 s after the first hit: the ship has gone and the explosion is still there. One
    // more second, to about 2.1 s, outlasts the explosion as well.
    engine.runFor(1.0f);
    EXPECT_FALSE(shipHandle);
    EXPECT_TRUE(explosion);
    engine.runFor(1.0f);
    EXPECT_FALSE(explosion);
}

TEST_F(Shooter, AMissileOnAnAsteroidExplodesAndRemovesItWithoutScoring) {
    SceneObject* rock = engine.instantiate("Asteroid 1", {0, 0, 28}, Quaternion::identity());
    rock->getComponent<Behaviour>()->setEnabled(false); // no push, no timed removal
    Handle<SceneObject> rockHandle(rock);
    // Placed 0.3 beside the rock at the same depth, so the two touch without any launch or flight.
    engine.instantiate("missileRayCast", {0.3f, 0, 28}, Quaternion::identity());
    engine.frames(2);
    EXPECT_EQ(engine.find("missileRayCast"), nullptr);
    EXPECT_NE(engine.find("BigExplosion Variant"), nullptr);
    EXPECT_EQ(logged("Missile collided with Enemy spaceship!!!"), 0);
    EXPECT_EQ(ShowScore::score_count, 0);
    // Two frames and 0.9 s make about 0.93 s, just short of the delay; the further 0.15 s brings
    // it to about 1.08 s, just past it.
    engine.runFor(0.9f);
    EXPECT_TRUE(rockHandle);
    engine.runFor(0.15f);
    EXPECT_FALSE(rockHandle) << "whatever the missile touches goes a second later";
}

TEST_F(Shooter, ScoreResetsWhenADisplayStartsAgain) {
    // Writes the static count directly, standing for points left from earlier play.
    ShowScore::score_count = 7;
    SceneObject* other = engine.createObject("Score 2");
    other->addComponent<Text>();
    other->addComponent<ShowScore>();
    engine.frames(2);
    EXPECT_EQ(ShowScore::score_count, 0);
    EXPECT_EQ(other->getComponent<Text>()->text, "0");
    // A negative count must show up as it is: the text follows the number on the next frame, with
    // no lower limit.
    ShowScore::score_count = -3;
    engine.frames(1);
    EXPECT_EQ(other->getComponent<Text>()->text, "-3");
    // With two displays in the scene, the updater must still refer to the one on its own object.
    EXPECT_EQ(engine.find("Score")->getComponent<ScoreUpdateOnCollision>()->score(),
              engine.find("Score")->getComponent<ShowScore>());
}

TEST_F(Shooter, CameraStepsFollowTheCameraAxesAndTheSpawnPointFollows) {
    auto* steps = engine.createObject("Buttons")->addComponent<CameraMovementShip>();
    // Calls the operation by its registered name, so the registration is tested along with the
    // movement. Four steps of 5 units give z = 20.
    for (int i = 0; i < 4; ++i)
        ComponentRegistry::callOperation(steps->sceneObject(), "CameraMovementShip.MoveCameraForwardAlong_z");
    EXPECT_NEAR(camera->transform().position().z, 20.0f, 1e-4f);
    // After a yaw of 90 degrees the camera's forward is world +x and its right is world -z. A
    // forward step thus adds 5 to x, and a step back along the camera's x adds 5 to z, from 20 to
    // 25.
    camera->transform().setEulerAngles({0, 90, 0});
    steps->MoveCameraForwardAlong_z();
    steps->MoveCameraBackwardAlong_x();
    EXPECT_NEAR(camera->transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(camera->transform().position().z, 25.0f, 1e-4f);
    steps->MoveCameraForwardAlong_x();
    steps->MoveCameraBackwardAlong_z();
    EXPECT_NEAR(camera->transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(camera->transform().position().z, 20.0f, 1e-4f);
    engine.frames(1);
    EXPECT_EQ(engine.find("MissileSpawn")->transform().position(), camera->transform().position());
    // The spawn point copies the position alone; the camera's 90 degree yaw must not carry over.
    EXPECT_NE(engine.find("MissileSpawn")->transform().rotation(), camera->transform().rotation());
}

TEST_F(Shooter, PatrolTurnsEveryThreeAndAHalfSecondsAndReturns) {
    auto* drone = engine.createObject("Drone")->addComponent<SpaceShip_Bullet>();
    // At 1 unit per second this ends at z = 3.5. The 0.05 tolerance equals three frames of travel,
    // since the turn may fall a frame to either side.
    engine.runFor(3.5f);
    EXPECT_NEAR(drone->transform().position().z, 3.5f, 0.05f);
    engine.frames(1);
    EXPECT_NEAR(drone->transform().forward().z, -1.0f, 1e-3f);
    // Just over 7 s in total: the drone is back near 0 and its second turn has already happened,
    // so it faces +z again.
    engine.runFor(3.5f);
    EXPECT_NEAR(drone->transform().position().z, 0.0f, 0.05f);
    EXPECT_NEAR(drone->transform().forward().z, 1.0f, 1e-3f);
}

TEST_F(Shooter, KeyMoverPrefersWOverSAndDOverA) {
    struct Case {
        std::vector<KeyCode> keys;
        Vector3 perFrame;
    };
    // The W+S pair expects the full +0.1 a frame, so the keys do not cancel out. S and A alone
    // show that the losing keys do work, and W+D that the two axes are independent.
    for (const Case& c : {Case{{KeyCode::W, KeyCode::S}, {0, 0, 0.1f}}, Case{{KeyCode::S}, {0, 0, -0.1f}},
                          Case{{KeyCode::A, KeyCode::D}, {0.1f, 0, 0}}, Case{{KeyCode::A}, {-0.1f, 0, 0}},
                          Case{{KeyCode::W, KeyCode::D}, {0.1f, 0, 0.1f}}, Case{{}, {0, 0, 0}}}) {
        auto* mover = engine.createObject("Mover")->addComponent<Temp_Code>();
        for (KeyCode k : c.keys)
            engine.keyDown(k);
        engine.frames(10);
        for (KeyCode k : c.keys)
            engine.keyUp(k);
        const Vector3 p = mover->transform().position();
        EXPECT_NEAR(p.x, c.perFrame.x * 10, 1e-4f);
        EXPECT_NEAR(p.z, c.perFrame.z * 10, 1e-4f);
        // A fresh mover at the origin makes its position equal to the distance covered. The old
        // one is removed, and the frame lets the removal and the released keys take effect before
        // the next case.
        engine.destroy(&mover->sceneObject());
        engine.frames(1);
    }
}

TEST(ShooterRun, ATouchOnTheScoutScoresOneInTheDumpedScene) {
    using testing_support::ShowcaseRun;
    // Runs the real program in its own process, so the engine's state is visible only through the
    // dumped scene and the log. The tap at frame 30 leaves 60 frames for the missile to hit and
    // the score to be drawn.
    const ShowcaseRun r = ShowcaseRun::run(SHOWCASE_BINARY, "--scene 1 --frames 90 --seed 7",
                                           R"({"events": [{"frame": 30, "tap": [640, 360]}]})");
    ASSERT_EQ(r.code, 0) << r.output;
    const engine::Json* score = r.object("Canvas/Score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ((*ShowcaseRun::component(*score, "Text"))["text"], "1");
    EXPECT_NE(r.log.find("Missiles Fired!!!"), std::string::npos);
    EXPECT_NE(r.log.find("Missile collided with Enemy spaceship!!!"), std::string::npos);
}

TEST(ShooterStaging, TheWholeFirstWaveArrivesOnScreenAndTheFarthestShipCanBeHit) {
    testing_support::TestEngine engine{7, 1.0f / 60.0f};
    const char* assets = std::getenv("SHOWCASE_ASSETS");
    engine.setContent(std::make_unique<JsonContent>(assets ? assets : "assets"));
    engine.addSystem(std::make_unique<PhysicsWorld>(engine));
    engine.scenes().loadScene("Space");
    // The same 5.05 s as in the wave test, just past the first check.
    engine.runFor(5.05f);
    Camera* camera = engine.find("Main Camera")->getComponent<Camera>();
    const Vector2 screen = screenSize(engine);
    std::vector<SceneObject*> ships = engine.findWithTag("Enemy");
    ASSERT_EQ(ships.size(), 7u) << "the scout and a wave of six";
    SceneObject* farthest = nullptr;
    float farthestDistance = 0;
    for (SceneObject* s : ships) {
        const Vector3 p = camera->worldToScreenPoint(s->transform().position());
        // z is the depth in front of the camera. It has to be checked too, because a point behind
        // the camera can also project to x and y within the screen.
        EXPECT_TRUE(p.z > 0 && p.x > 0 && p.x < screen.x && p.y > 0 && p.y < screen.y)
            << s->name << " at " << p.x << ", " << p.y << ", " << p.z;
        // Farthest means greatest depth along the view, not straight-line distance.
        if (p.z > farthestDistance) farthest = s, farthestDistance = p.z;
    }
    // Farther than one launch step reaches: the missile flies the rest of the way.
    EXPECT_GT(farthestDistance, 4000.0f / 60.0f);
    const Vector3 aim = camera->worldToScreenPoint(farthest->transform().position());
    engine.touchBegin(0, {aim.x, aim.y});
    engine.runFor(1.0f);
    EXPECT_EQ(ShowScore::score_count, 1);
}
