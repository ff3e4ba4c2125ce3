/*
 * Runs three avatar helpers in a small test engine: one that pushes a rigid body against the
 * movement of a tracked transform, one that sets up layer collisions, and one that passes slider
 * values to a cloth. The force tests step frames and work the force out from the change in the
 * body's velocity. The layer test writes its own settings folder and resets the shared collision
 * table on both sides of its checks. The slider test calls its panel directly and steps no frames.
 */
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/motion/ClothAccelerationPanelScript.h"
#include "avatar/motion/CollisionMatrixFixer.h"
#include "avatar/motion/ZELGlobalForceApplier.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Slider.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>

#include <algorithm>
#include <cstdlib>

using engine::Vector3;

namespace {

struct ForceApplierTest : ::testing::Test {
    // Declared first because the initialisers of tracker and applier create objects in it, and
    // members are initialised in order of declaration.
    testing_support::TestEngine eng{1, engine::Time::DefaultFixedDeltaTime};
    engine::Transform* tracker = &eng.createObject("Tracker")->transform();
    engine::RigidBody* body = nullptr;
    avatar::ZELGlobalForceApplier* applier =
        eng.createObject("Applier")->addComponent<avatar::ZELGlobalForceApplier>();

    void SetUp() override {
        eng.addSystem(std::make_unique<engine::PhysicsWorld>(eng));
        auto* dangle = eng.createObject("Dangle");
        dangle->transform().setPosition({0, 50, 0});
        dangle->addComponent<engine::SphereCollider>();
        body = dangle->addComponent<engine::RigidBody>();
        // Without gravity, the change in velocity comes from the applier's force alone.
        body->setUseGravity(false);
        applier->MovementTracker = tracker;
        applier->AttachedRigidBody = body;
    }
    /// The force of one frame in which the tracker moved by `delta`, read from the velocity it
    /// gave the 1 kg body over the frame's physics step.
    Vector3 forceOfMove(Vector3 delta) {
        // Makes the applier measure the move from here, so the result does not depend on earlier
        // calls.
        applier->parentPosLastFrame = tracker->position();
        body->setVelocity(Vector3::zero());
        tracker->setPosition(tracker->position() + delta);
        const Vector3 v0 = body->velocity();
        eng.frames(1); // the applier's frame hook adds the force, the next step applies it
        eng.frames(1);
        // Force is mass times change of velocity over time, and the mass is 1. With a step of 0.02
        // s, a gain of 0.004 means a force of 0.2.
        return (body->velocity() - v0) / eng.time().fixedDeltaTime();
    }
};

TEST_F(ForceApplierTest, ThresholdsAndClamp) {
    struct Case {
        float perFrame;
        float expected;
    };
    // A move of 0.0005 is below the threshold and gives nothing. A move of 0.002 gives 0.2, a
    // factor of 100; at that rate 0.05 would give 5, but it is held at 1.
    for (Case c : {Case{1.0f / 2000.0f, 0.0f}, Case{0.002f, 0.2f}, Case{0.05f, 1.0f}, Case{0.0f, 0.0f}}) {
        const Vector3 f = forceOfMove({c.perFrame, 0, 0});
        // The minus sign is the point: the body is pushed against the tracker's movement, as if it
        // lagged behind.
        EXPECT_NEAR(f.x, -c.expected, 1e-3f) << c.perFrame;
    }
}

TEST_F(ForceApplierTest, FirstFramePullsTowardTheOriginShortened) {
    // parentPosLastFrame is left alone here, so the whole offset from the origin, of length 5,
    // counts as one move. Shortened to length 1 along its own line, the pull would be (-0.6, 0,
    // -0.8); the checks hold its length and its signs.
    tracker->setPosition({3, 0, 4});
    eng.frames(1);
    eng.frames(1);
    const Vector3 v = body->velocity() / eng.time().fixedDeltaTime();
    EXPECT_NEAR(v.magnitude(), 1.0f, 0.05f);
    EXPECT_LT(v.x, 0);
    EXPECT_LT(v.z, 0);
}

TEST_F(ForceApplierTest, WithoutABodyItWarnsOnce) {
    applier->AttachedRigidBody = nullptr;
    // The tracker moves on each pass, so there is a push to deliver every time and the warning has
    // three chances to repeat.
    for (int i = 1; i <= 3; ++i) {
        tracker->setPosition({static_cast<float>(i), 0, 0});
        eng.frames(1);
    }
    const auto messages = eng.messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(),
                         "Applier: ZELGlobalForceApplier has no rigid body to push"),
              1);
}

TEST(CollisionMatrixFixer, RagdollOnLayerNineWithoutNoCollisions) {
    // An assets folder of its own whose layers name "Ragdoll" on 9 and no "NoCollisions".
    const auto assets = std::filesystem::path(testing::TempDir()) / "fixer-assets";
    std::filesystem::create_directories(assets / "settings");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine reads it.
    std::ofstream(assets / "settings/layers.json")
        << R"({"layers": ["Default", "", "", "", "", "", "", "", "",
                                                                     "Ragdoll"]})";
    // The collision table is static and outlives an engine, so it is reset here and again after
    // the checks to keep tests apart.
    engine::Physics::resetLayerCollisions();
    testing_support::TestEngine eng;
    // Has to be set before the first frame, in which the fixer looks up its layers.
    eng.folders().assets = assets;
    eng.createObject("Fixer")->addComponent<avatar::CollisionMatrixFixer>();
    eng.frames(1);
    EXPECT_EQ(avatar::CollisionMatrixFixer::_defaultRagdollLayer, 9);
    // No layer carries this name in the file above, so the fixer falls back to 10.
    EXPECT_EQ(avatar::CollisionMatrixFixer::_noCollisionLayer, 10);
    EXPECT_TRUE(engine::Physics::layersCollide(9, 9));
    EXPECT_FALSE(engine::Physics::layersCollide(9, 8));
    EXPECT_FALSE(engine::Physics::layersCollide(9, 10));
    EXPECT_TRUE(engine::Physics::layersCollide(9, 3));
    // Layer 10 ignores layers 8 to 31, itself included, yet still meets layer 0 as checked below.
    for (int l = 8; l < 32; ++l)
        EXPECT_FALSE(engine::Physics::layersCollide(10, l)) << l;
    EXPECT_TRUE(engine::Physics::layersCollide(10, 0));
    // Neither layer belongs to the fixer, so this pair keeps its default.
    EXPECT_TRUE(engine::Physics::layersCollide(8, 11));
    engine::Physics::resetLayerCollisions();
    // The app's own folder names both.
    const auto& app = engine::Folders::processDefaults().assets;
    EXPECT_EQ(engine::LayerMask::nameToLayer(app, "Ragdoll"), 12);
    EXPECT_EQ(engine::LayerMask::nameToLayer(app, "NoCollisions"), 13);
    // The checks above are EXPECTs, which do not end the test, so a failed one still lets the
    // reset and this removal run.
    std::filesystem::remove_all(assets);
}

TEST(ClothAccelerationPanel, SlidersSetTheAvatarsCloth) {
    testing_support::TestEngine eng;
    auto* avatarObject = eng.createObject("Avatar");
    auto* a = avatarObject->addComponent<avatar::DynamicCharacterAvatar>();
    auto* clothObject = eng.createObject("Cape");
    // The panel is given the avatar and not the cape, so the cape has to hang below the avatar to
    // be found.
    clothObject->transform().setParent(&avatarObject->transform());
    auto* cloth = clothObject->addComponent<engine::Cloth>();
    auto* panel = eng.createObject("Panel")->addComponent<avatar::ClothAccelerationPanelScript>();
    auto slider = [&](float v) {
        auto* s = eng.createObject("Slider")->addComponent<engine::Slider>();
        // The range is set before the value, so that 1 and -2 already lie inside it.
        s->minValue = -5;
        s->maxValue = 5;
        s->setValueWithoutNotify(v);
        return s;
    };
    panel->avatar = a;
    panel->xSlider = slider(1);
    panel->ySlider = slider(-2);
    panel->UpdateClothAcceleration(); // a slider missing: nothing happens
    // The cloth is not even looked up until all three sliders are there.
    EXPECT_FALSE(panel->m_Cloth);
    panel->zSlider = slider(0);
    panel->UpdateClothAcceleration();
    EXPECT_EQ(panel->m_Cloth.get(), cloth);
    // Compared exactly, since the slider values go in unscaled, one for each axis.
    EXPECT_EQ(cloth->externalAcceleration, Vector3(1, -2, 0));
}

} // namespace
