/*
 * Checks how the physics world reports trigger contacts and answers ray and line queries. Trigger
 * tests attach a TriggerLog, move or drop objects, step a few frames and compare the logged names,
 * so both missing and repeated contacts show up. Cast tests mostly query right after building the
 * scene, without stepping a frame first. Some go through world and others through the static
 * Physics functions, which take the engine.
 */
#include "PhysicsFixture.h"

#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

/// Records the objects whose colliders touched this object's triggers (or it theirs).
class TriggerLog : public Behaviour {
public:
    // Stores a copy of the name, not the component, so the log stays readable after the other
    // object is destroyed.
    void onTriggerContact(Component& other) override { touched.push_back(other.sceneObject().name); }
    std::vector<std::string> touched;
};

} // namespace

class TriggerTest : public PhysicsTest {
protected:
    // Builds a trigger sphere without a body. Tests that need a moving body add a RigidBody
    // themselves.
    SceneObject* trigger(const std::string& name, Vector3 position, float radius = 1.0f) {
        auto* o = engine.createObject(name);
        o->transform().setPosition(position);
        auto* s = o->addComponent<SphereCollider>();
        s->setRadius(radius);
        s->setIsTrigger(true);
        return o;
    }
};

TEST_F(TriggerTest, BothSidesHearOnceWhenAPlacedTriggerTouchesAStaticCollider) {
    SceneObject* ship = box("ship", {0, 10, 0}, {2, 1, 2});
    auto* shipLog = ship->addComponent<TriggerLog>();
    SceneObject* missile = trigger("missile", {0, 10, -20}, 0.5f);
    auto* missileLog = missile->addComponent<TriggerLog>();
    engine.frames(3);
    // The missile starts 20 units away, so an entry here would mean contacts are raised without
    // any overlap.
    EXPECT_TRUE(missileLog->touched.empty());

    // The ship's near face is at z = -1 and the missile reaches from -1.7 to -0.7, so they overlap
    // by 0.3. Neither object has a RigidBody, so the contact has to be found from the changed
    // transform alone.
    missile->transform().setPosition({0, 10, -1.2f}); // placed, not pushed
    engine.frames(5);
    // Five frames of continued overlap must still give one entry, because a contact is reported on
    // entry and not on every step.
    EXPECT_EQ(missileLog->touched, std::vector<std::string>{"ship"});
    EXPECT_EQ(shipLog->touched, std::vector<std::string>{"missile"});

    missile->transform().setPosition({0, 10, -20});
    // Frames must run while the two are apart. Without them the world would never see the
    // separation and the return would not count as a new contact.
    engine.frames(2);
    missile->transform().setPosition({0, 10, 0});
    engine.frames(2);
    EXPECT_EQ(missileLog->touched.size(), 2u) << "leaving and coming back is a new contact";
}

TEST_F(TriggerTest, FallingBodyEntersATriggerVolume) {
    SceneObject* zone = trigger("zone", {0, 0, 0}, 2.0f);
    auto* log = zone->addComponent<TriggerLog>();
    ball("rock", {0, 5, 0});
    // The surfaces meet when the rock's centre is 2 + 0.5 = 2.5 above the zone, about 0.7 seconds
    // into the fall. After one second it is still inside, so there is a single entry.
    engine.runFor(1.0f);
    EXPECT_EQ(log->touched, std::vector<std::string>{"rock"});
}

TEST_F(TriggerTest, KinematicTriggerMovedIntoATrigger) {
    SceneObject* zone = trigger("zone", {0, 0, 0});
    auto* log = zone->addComponent<TriggerLog>();
    SceneObject* probe = trigger("probe", {10, 0, 0}, 0.5f);
    // Both colliders are triggers and the moving one is kinematic, so no dynamic body takes part
    // in this contact.
    probe->addComponent<RigidBody>()->setIsKinematic(true);
    engine.frames(2);
    // The centres end up 0.5 apart, well within the summed radii of 1.5.
    probe->transform().setPosition({0.5f, 0, 0});
    engine.frames(2);
    EXPECT_EQ(log->touched, std::vector<std::string>{"probe"});
}

TEST_F(TriggerTest, SolidCollidersAndIgnoredLayersRaiseNoContact) {
    auto* a = box("a", {0, 0, 0}, {1, 1, 1});
    auto* logA = a->addComponent<TriggerLog>();
    // Overlaps box a by half a unit, but neither collider is a trigger, so a's log must stay
    // empty.
    box("b", {0.5f, 0, 0}, {1, 1, 1});
    SceneObject* t = trigger("t", {10, 0, 0});
    t->layer = 9;
    auto* logT = t->addComponent<TriggerLog>();
    // Boxes stay on layer 0, so this pair covers t and c, which overlap from the first frame.
    Physics::ignoreLayerCollision(0, 9);
    box("c", {10.5f, 0, 0}, {1, 1, 1});
    engine.frames(3);
    EXPECT_TRUE(logA->touched.empty());
    EXPECT_TRUE(logT->touched.empty());

    Physics::ignoreLayerCollision(0, 9, false);
    // Nothing moves between the two checks. Allowing the layer pair again is enough for the
    // existing overlap to count as a new contact.
    engine.frames(2);
    EXPECT_EQ(logT->touched, std::vector<std::string>{"c"});
}

TEST_F(TriggerTest, AnIgnoredPairStopsCollidingAtOnce) {
    box("floor", {0, -0.5f, 0}, {10, 1, 10});
    RigidBody* rb = ball("ball", {0, 0.5f, 0});
    engine.frames(20);
    // The floor's top is at y = 0, so a resting ball of radius 0.5 has its centre at 0.5.
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
    // The layer changes after the body was created and has come to rest, so the new filter has to
    // reach an existing contact and set the ball falling again.
    rb->sceneObject().layer = 8;
    Physics::ignoreLayerCollision(0, 8);
    engine.runFor(0.5f);
    // Half a second of free fall covers about 1.2 units, from 0.5 to roughly -0.7. A ball still
    // held by the floor would stay near 0.5.
    EXPECT_LT(rb->transform().position().y, -0.5f);
}

TEST_F(TriggerTest, ADestroyedColliderLeavesNoDanglingContact) {
    SceneObject* zone = trigger("zone", {0, 0, 0});
    auto* log = zone->addComponent<TriggerLog>();
    SceneObject* rock = box("rock", {0, 0, 0}, {1, 1, 1});
    engine.frames(2);
    // The rock is destroyed while it still touches the zone, so the world has to drop that contact
    // without using the dead collider.
    engine.destroy(rock);
    engine.frames(3);
    // Takes the same place as the destroyed rock. It must be logged as a contact of its own, not
    // mistaken for the old one continuing.
    box("rock2", {0, 0, 0}, {1, 1, 1});
    engine.frames(2);
    EXPECT_EQ(log->touched, (std::vector<std::string>{"rock", "rock2"}));
}

class CastTest : public PhysicsTest {};

TEST_F(CastTest, RaycastFindsTheClosestColliderWithPointNormalAndDistance) {
    box("near", {0, 0, 10}, {2, 2, 2});
    box("far", {0, 0, 20}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(world->raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.sceneObject().name, "near");
    // The near box is centred at z = 10 with a half size of 1, so the ray enters at 9 and the
    // normal points back towards the origin.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // A collider without a RigidBody still gives a hit, with the body reference left empty.
    EXPECT_FALSE(hit.rigidBody);
}

// Three objects lie along one ray: the trigger at z = 2, the box on the ignored layer with its
// face at 4, and the wall with its face at 9. Each case changes the distance, mask or trigger
// setting, and the nearest object left decides the expected name.
TEST_F(CastTest, RaycastLimitsAndFilters) {
    SceneObject* wall = box("wall", {0, 0, 10}, {2, 2, 2});
    SceneObject* hidden = box("hidden", {0, 0, 5}, {2, 2, 2});
    hidden->layer = Physics::IgnoreRaycastLayer;
    SceneObject* zone = engine.createObject("zone");
    zone->transform().setPosition({0, 0, 2});
    auto* s = zone->addComponent<SphereCollider>();
    s->setIsTrigger(true);
    struct Case {
        const char* what;
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected; // nullptr: no hit
    };
    const Case cases[] = {
        {"triggers are hit by default", Physics::Infinity, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, "zone"},
        {"past the trigger, the ignored layer is skipped", Physics::Infinity, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Ignore, "wall"},
        {"all layers include it", Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::Ignore,
         "hidden"},
        {"too short", 8.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, nullptr},
        {"mask without the wall's layer", Physics::Infinity, 1 << 5, QueryTriggerInteraction::Ignore,
         nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = world->raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, c.maxDistance, c.mask, c.triggers);
        if (c.expected) {
            ASSERT_TRUE(found) << c.what;
            EXPECT_EQ(hit.sceneObject().name, c.expected) << c.what;
        } else {
            EXPECT_FALSE(found) << c.what;
        }
    }
    (void)wall;
}

TEST_F(CastTest, UnboundedRayReachesFarObjectsPrecisely) {
    box("distant", {0, 0, 5000}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(engine, Ray({0, 0, 0}, {0, 0, 1}), hit));
    // Floats near 5000 are about 0.0005 apart, so this tolerance leaves room for rounding but not
    // for precision lost by scaling a very long ray.
    EXPECT_NEAR(hit.distance, 4999.0f, 0.01f);
}

TEST_F(CastTest, RaycastSeesWhereCodeMovedAnObjectThisFrame) {
    SceneObject* target = box("target", {0, 0, 10}, {2, 2, 2});
    engine.frames(1);
    target->transform().setPosition({20, 0, 10});
    // No frame runs after the move, so the query itself has to pick up the new transform. The hit
    // is not needed, and the dereferenced temporary lives until the call has returned.
    EXPECT_FALSE(world->raycast(Ray({0, 0, 0}, {0, 0, 1}), *std::make_unique<RaycastHit>()));
    EXPECT_TRUE(Physics::raycast(engine, Ray({20, 0, 0}, {0, 0, 1})));
}

// Two colliders share one body. The ray along -z meets the nose, set 3 units forward, and the ray
// from above meets the hull, so the hit has to tell the parts apart while naming the same
// RigidBody.
TEST_F(CastTest, RaycastNamesThePartOfABodyThatWasHit) {
    auto* ship = engine.createObject("ship");
    auto* hull = ship->addComponent<BoxCollider>();
    auto* nose = ship->addComponent<SphereCollider>();
    nose->setCenter({0, 0, 3});
    RigidBody* rb = ship->addComponent<RigidBody>();
    rb->setUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(world->raycast(Ray({0, 0, 10}, {0, 0, -1}), hit));
    EXPECT_EQ(hit.collider.get(), nose);
    EXPECT_EQ(hit.rigidBody.get(), rb);
    ASSERT_TRUE(world->raycast(Ray({0, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider.get(), hull);
}

TEST_F(CastTest, LinecastStopsAtTheEndPoint) {
    box("wall", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // The wall's face is at z = 9, so a line ending at 8.9 falls short. One ending at 9.5 hits,
    // with the distance measured from its start.
    EXPECT_FALSE(Physics::linecast(engine, {0, 0, 0}, {0, 0, 8.9f}, hit));
    ASSERT_TRUE(Physics::linecast(engine, {0, 0, 0}, {0, 0, 9.5f}, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
}

TEST_F(CastTest, QueriesWithoutAWorldFindNothing) {
    testing_support::TestEngine bare;
    // The collider lies right in the ray's path, so the miss comes from the engine having no
    // PhysicsWorld.
    bare.createObject("wall")->addComponent<BoxCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(bare, Ray({0, 0, -5}, {0, 0, 1}), hit));
}
