/*
 * Checks how RigidBody settings and forces turn into motion, mostly by comparing velocities and
 * positions with values worked out by hand. Tests place balls through the fixture, set them up,
 * step the engine and read the result from the body or its transform. Pusher supplies a force that
 * must be renewed in every step. Loops over cases destroy their ball before the next one is placed
 * at the same point. The last tests cover refused values and creation by type name.
 */
#include "PhysicsFixture.h"

#include "engine/core/ComponentRegistry.h"

using namespace engine;

namespace {

// Fifty of these steps make one second, which the expected values below rely on.
constexpr float Step = Time::DefaultFixedDeltaTime;

/// Pushes its body with a constant force in every physics step.
class Pusher : public Behaviour {
public:
    // Adds the force again in each step, because one addForce call in a continuous mode does not
    // keep acting.
    void onPhysicsStep() override { getComponent<RigidBody>()->addForce(force, mode); }
    Vector3 force;
    ForceMode mode = ForceMode::Force;
};

} // namespace

TEST_F(PhysicsTest, InstantChangesSetVelocityFromMassOrDirectly) {
    struct Case {
        ForceMode mode;
        Vector3 push;
        float mass;
        Vector3 expected;
    };
    // An impulse is divided by the mass, so 6 / 2 gives a speed of 3. A velocity change ignores
    // the mass and gives 6.
    for (const Case& c : {Case{ForceMode::Impulse, {6, 0, 3}, 2.0f, {3, 0, 1.5f}},
                          Case{ForceMode::VelocityChange, {6, 0, 3}, 2.0f, {6, 0, 3}}}) {
        RigidBody* rb = ball("rock", {0, 0, 0});
        rb->setUseGravity(false);
        rb->setMass(c.mass);
        rb->addForce(c.push, c.mode);
        // Read before any frame runs, so both modes have to change the velocity at once.
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(rb->velocity().z, c.expected.z, 1e-5f);
        engine.frames(50);
        // One second of free flight at that velocity, with the pose written to the transform.
        EXPECT_NEAR(rb->transform().position().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(rb->transform().position().z, c.expected.z, 1e-3f);
        engine.destroy(&rb->sceneObject());
        // Lets the removal take effect before the next ball appears at the origin, where two
        // overlapping balls would push each other apart.
        engine.frames(1);
    }
}

TEST_F(PhysicsTest, ForceAndAccelerationActOverTheSteps) {
    struct Case {
        ForceMode mode;
        float expectedSpeed; // after one second, mass 2, push 10
    };
    // With a push of 10 and a mass of 2, a force gives an acceleration of 5, while the
    // acceleration mode uses 10 as it is.
    for (const Case& c : {Case{ForceMode::Force, 5.0f}, Case{ForceMode::Acceleration, 10.0f}}) {
        RigidBody* rb = ball("pushed", {0, 0, 0});
        rb->setUseGravity(false);
        rb->setMass(2.0f);
        auto* p = rb->sceneObject().addComponent<Pusher>();
        p->force = {10, 0, 0};
        p->mode = c.mode;
        engine.runFor(1.0f);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
        // Distance under constant acceleration, integrated one step at a time.
        const float a = c.expectedSpeed;
        // Velocity is updated before position, so step k moves the body by a * k * Step * Step.
        // Over 50 steps that sums to 0.51 * a, or 2.55 for an acceleration of 5, slightly more
        // than the exact 0.5 * a.
        EXPECT_NEAR(rb->transform().position().x, 0.5f * a * (1.0f + Step), 1e-3f);
        engine.destroy(&rb->sceneObject());
        engine.frames(1);
    }
}

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatUseIt) {
    RigidBody* falling = ball("falling", {0, 10, 0});
    RigidBody* floating = ball("floating", {5, 10, 0});
    floating->setUseGravity(false);
    engine.runFor(1.0f);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    // One second of fall covers about 5 units, so the ball must be below 5.2.
    EXPECT_LT(falling->transform().position().y, 10.0f - 4.8f);
    // Compared exactly, since a body without gravity or forces must not drift at all.
    EXPECT_EQ(floating->velocity(), Vector3::zero());
    EXPECT_EQ(floating->transform().position(), Vector3(5, 10, 0));
    world->setGravity({0, 0, 0});
    const Vector3 v = falling->velocity();
    engine.frames(10);
    // Without gravity the speed already gained has to stay, neither growing nor dropping to zero.
    EXPECT_NEAR(falling->velocity().y, v.y, 1e-4f);
}

TEST_F(PhysicsTest, DragDividesVelocityEachStep) {
    RigidBody* rb = ball("sliding", {0, 0, 0});
    rb->setUseGravity(false);
    rb->setDrag(2.0f);
    rb->setVelocity({10, 0, 0});
    engine.frames(1);
    // With drag 2 and a step of 0.02 the divisor is 1.04, so 10 becomes about 9.615 after one step
    // and about 1.41 after fifty.
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + 2.0f * Step), 1e-4f);
    engine.frames(49);
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f + 2.0f * Step, -50.0f), 1e-3f);
}

TEST_F(PhysicsTest, BodyComesToRestOnAStaticFloor) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    RigidBody* rb = ball("ball", {0, 3, 0});
    // The ball lands after about 0.7 seconds, which leaves over two seconds to settle with its
    // centre one radius above the floor's top at y = 0.
    engine.runFor(3.0f);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    RigidBody* pusher = ball("pusher", {-3, 0, 0});
    pusher->setIsKinematic(true);
    RigidBody* target = ball("target", {0, 0, 0});
    target->setUseGravity(false);
    // This impulse would move a dynamic body, so it shows that a kinematic one ignores it.
    pusher->addForce({100, 0, 0}, ForceMode::Impulse);
    engine.frames(5);
    EXPECT_EQ(pusher->transform().position(), Vector3(-3, 0, 0)) << "forces do not move a kinematic body";
    // Sixty moves of 0.1 take the pusher from x = -3 to 3. A frame follows each small move, so it
    // meets the target gradually instead of jumping past it.
    for (int i = 0; i < 60; ++i) {
        pusher->transform().translate(0.1f, 0, 0, Space::World);
        engine.frames(1);
    }
    EXPECT_GT(target->transform().position().x, 1.0f);
}

TEST_F(PhysicsTest, MovingADynamicObjectInCodeTeleportsItsBody) {
    RigidBody* rb = ball("ball", {0, 0, 0});
    rb->setUseGravity(false);
    rb->setVelocity({1, 0, 0});
    engine.frames(1);
    rb->transform().setPosition({10, 5, 0});
    engine.frames(1);
    // The new position is taken over and the velocity of 1 is kept, so the following step adds
    // 0.02 to x.
    EXPECT_NEAR(rb->transform().position().x, 10.0f + Step, 1e-4f);
    EXPECT_NEAR(rb->transform().position().y, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, FreezeRotationKeepsTheBodyUpright) {
    // On a 30 degree slope the ball would start to roll. It touches down about 0.6 seconds into
    // the run, so the check covers time spent in contact.
    box("ramp", {0, 0, 0}, {10, 1, 10})->transform().setEulerAngles({0, 0, 30});
    RigidBody* rb = ball("ball", {0, 3, 0});
    rb->setFreezeRotation(true);
    engine.runFor(1.0f);
    EXPECT_EQ(rb->transform().rotation(), Quaternion::identity());
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
}

TEST_F(PhysicsTest, BadSettingsAreRefused) {
    RigidBody* rb = ball("ball", {0, 0, 0});
    EXPECT_THROW(rb->setMass(0.0f), std::invalid_argument);
    EXPECT_THROW(rb->setDrag(-1.0f), std::invalid_argument);
    // A refused mass must leave the earlier value, here the default, in place.
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
}

TEST_F(PhysicsTest, ComponentsAreCreatedByTypeNameWithTheirFields) {
    auto* o = engine.createObject("data");
    for (const char* type : {"RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider"}) {
        // Creates the component from its type name alone, so this fails if a type is not
        // registered.
        Component* c = o->addComponent(type);
        ASSERT_NE(c, nullptr) << type;
        EXPECT_EQ(c->typeName(), type);
    }
    const TypeInfo* rb = ComponentRegistry::instance().find("RigidBody");
    for (const char* field : {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation"})
        EXPECT_NE(rb->field(field), nullptr) << field;
    const TypeInfo* capsule = ComponentRegistry::instance().find("CapsuleCollider");
    for (const char* field : {"center", "radius", "height", "direction", "isTrigger"})
        EXPECT_NE(capsule->field(field), nullptr) << field;
}
