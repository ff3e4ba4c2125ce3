/*
 * Steps a seeded engine at 0.02 s a frame and checks when rocks appear, how they are pushed off
 * and when they go, mostly by counting objects tagged "Asteroid". The fixture supplies content and
 * physics but no spawner, so a test can fill the scene first or place a single rock itself.
 * Handles tell whether a rock still exists. The last test compares whole runs, so it builds a
 * separate engine for each run instead of using the fixture's.
 */
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/JsonContent.h"
#include "scenes/shooter/Asteroid.h"
#include "scenes/shooter/AsteroidSpawner.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace engine;
using showcase::Asteroid;
using showcase::AsteroidSpawner;

namespace {

/// A space scene of its own: the real rock templates, physics, and a spawner.
struct AsteroidField : testing::Test {
    testing_support::TestEngine engine{7, 0.02f};

    void SetUp() override {
        const char* assets = std::getenv("SHOWCASE_ASSETS");
        engine.setContent(std::make_unique<JsonContent>(assets ? assets : "assets"));
        engine.addSystem(std::make_unique<PhysicsWorld>(engine));
    }
    void addSpawner() { engine.createObject("Spawner")->addComponent<AsteroidSpawner>(); }
    // Counts by tag, not by name, so objects the spawner did not make are included.
    size_t rocks() { return engine.findWithTag("Asteroid").size(); }
};

} // namespace

TEST_F(AsteroidField, NoRockForTheFirstDelayThenThreeInConsecutiveFrames) {
    addSpawner();
    std::vector<size_t> counts;
    for (int f = 0; f < 150; ++f) {
        engine.frames(1);
        counts.push_back(rocks());
    }
    const auto first = std::find_if(counts.begin(), counts.end(), [](size_t n) { return n > 0; });
    ASSERT_NE(first, counts.end());
    // counts[0] is the state after frame 1, hence the + 1: a first rock at index 49 means frame
    // 50, or 1.0 s. The latest frame allowed below, 101, still leaves entries for the two frames
    // after it.
    const long frame = first - counts.begin() + 1;
    EXPECT_GE(frame * 0.02f, 1.0f - 1e-4f);
    EXPECT_LE(frame * 0.02f, 2.0f + 0.02f + 1e-4f);
    EXPECT_EQ(first[0], 1u);
    EXPECT_EQ(first[1], 2u);
    EXPECT_EQ(first[2], 3u);
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 3u);
}

TEST_F(AsteroidField, AtMostThreeAndAGoneRockIsReplacedAtOnce) {
    addSpawner();
    // 2.2 s lies after the latest moment for the third rock (2.02 s and two frames) and before the
    // earliest rock runs out (1.0 s + 2.0 s), so three are present whatever the seed draws.
    engine.runFor(2.2f);
    ASSERT_EQ(rocks(), 3u);
    engine.destroy(engine.findWithTag("Asteroid").front());
    engine.frames(1); // gone at the end of this frame
    EXPECT_EQ(rocks(), 2u);
    engine.frames(1); // the next check makes a new one
    EXPECT_EQ(rocks(), 3u);
    for (int f = 0; f < 600; ++f) {
        engine.frames(1);
        ASSERT_LE(rocks(), 3u);
    }
}

TEST_F(AsteroidField, ForeignTaggedObjectsCountTowardsTheLimit) {
    for (int i = 0; i < 3; ++i)
        engine.createObject("foreign")->tag = "Asteroid";
    addSpawner();
    // Well past the longest first delay of 2 s, so a spawner that ignored foreign objects would
    // have acted by now.
    engine.runFor(5.0f);
    EXPECT_EQ(rocks(), 3u);
    EXPECT_EQ(engine.find("Asteroid 1"), nullptr);
    EXPECT_EQ(engine.find("Asteroid 2"), nullptr);
    EXPECT_EQ(engine.find("Asteroid 3"), nullptr);
}

TEST_F(AsteroidField, RocksStartInTheBoxWithAPushInTheYEqualsZPlane) {
    addSpawner();
    // Handles, not addresses: a new rock may take the memory of a gone one.
    std::vector<Handle<SceneObject>> seen;
    std::map<std::string, int> templates;
    for (int f = 0; f < 3000; ++f) {
        engine.frames(1);
        for (SceneObject* rock : engine.findWithTag("Asteroid")) {
            if (std::any_of(seen.begin(), seen.end(), [&](const auto& h) { return h.get() == rock; }))
                continue;
            // Checked in the frame after its first one: the push is given, little drift yet.
            auto* body = rock->getComponent<RigidBody>();
            // A zero velocity means the push has not taken effect yet. The rock is left out of
            // seen, so the next frame looks at it again.
            if (body->velocity().sqrMagnitude() == 0.0f) continue;
            seen.emplace_back(rock);
            ++templates[rock->name];
            // Velocity times mass gives back the push, which makes rocks of different mass
            // comparable. The upper bound is sqrt(5 * 5 + 5 * 5), about 7.07.
            const Vector3 v = body->velocity() * body->mass();
            EXPECT_NEAR(v.y, v.z, 1e-4f);
            EXPECT_GE(v.magnitude(), 3.0f - 1e-3f);
            EXPECT_LE(v.magnitude(), 5.0f * std::sqrt(2.0f) + 1e-3f);
            // Takes back one frame of travel to estimate the spawn point; the 0.2 margins absorb
            // what drift is left.
            const Vector3 start = rock->transform().position() - body->velocity() * 0.02f;
            EXPECT_GE(start.x, -28.5f - 0.2f);
            EXPECT_LE(start.x, 32.6f + 0.2f);
            EXPECT_GE(start.y, -8.0f - 0.2f);
            EXPECT_LE(start.y, 8.0f + 0.2f);
            EXPECT_GE(start.z, -17.35f - 0.2f);
            EXPECT_LE(start.z, -6.0f + 0.2f);
        }
    }
    // Three rocks at a time, each lasting about 2 s, give roughly 90 in these 60 s, so 50 leaves
    // slack.
    EXPECT_GT(seen.size(), 50u);
    EXPECT_EQ(templates.size(), 3u); // all three templates are used
}

TEST_F(AsteroidField, ARockIsGoneTwoSecondsAndAtMostAFrameAfterItsFirstFrame) {
    Handle<SceneObject> rock(engine.instantiate("Asteroid 2", {0, 0, -10}, Quaternion::identity()));
    long frames = 0; // frames from its first frame on, that one included
    // The cap of 500 frames (10 s) turns a rock that is never removed into a failure instead of an
    // endless loop.
    while (rock && frames < 500) {
        engine.frames(1);
        ++frames;
    }
    const float lived = frames * 0.02f;
    EXPECT_GE(lived, 2.0f - 1e-4f);
    EXPECT_LE(lived, 2.0f + 2 * 0.02f + 1e-4f); // the check may see the finished timer a frame late
}

TEST_F(AsteroidField, LeavingTheViewEarlyDoesNotRemoveARock) {
    engine.addSystem(std::make_unique<RenderSystem>(engine));
    SceneObject* cam = engine.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({2, 0, -40});
    cam->addComponent<Camera>();
    SceneObject* rock = engine.instantiate("Asteroid 1", {0, 0, 0}, Quaternion::identity());
    Handle<SceneObject> h(rock);
    engine.frames(2);
    rock->transform().setPosition({0, 500, 0}); // out of view, long before its time
    rock->requireComponent<RigidBody>().setVelocity({});
    engine.frames(3);
    EXPECT_TRUE(h);
    // Together with the 5 frames above this makes 2.1 s, past the 2.04 s limit on a rock's life.
    engine.runFor(2.0f);
    EXPECT_FALSE(h);
}

TEST_F(AsteroidField, ASeedGivesTheSameFieldEveryRun) {
    auto run = [](std::uint64_t seed) {
        testing_support::TestEngine e{seed, 0.02f};
        const char* assets = std::getenv("SHOWCASE_ASSETS");
        e.setContent(std::make_unique<JsonContent>(assets ? assets : "assets"));
        e.addSystem(std::make_unique<PhysicsWorld>(e));
        e.createObject("Spawner")->addComponent<AsteroidSpawner>();
        e.frames(400);
        return dumpScene(e.scene()).dump();
    };
    EXPECT_EQ(run(11), run(11));
    // Without this check, a dump that ignored the seed would pass the line above.
    EXPECT_NE(run(11), run(12));
}
