/*
 * Moves a character controller through small scenes of boxes and checks where it ends up and which
 * sides it touched. The fixture lays a floor and sets the player just above it; each test adds its
 * obstacle and then walks. A walk steps the engine and calls move() once per frame, with a steady
 * downward pull that keeps the mover on the ground. Expected positions are worked out from the box
 * faces, the mover's size and its skin width.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CharacterController.h"

using namespace engine;

class MoverTest : public PhysicsTest {
protected:
    MoverTest() {
        // Centred half its thickness below zero, so the top of the floor is at y = 0.
        box("floor", {0, -0.5f, 0}, {40, 1, 40});
        auto* o = engine.createObject("player");
        o->transform().setPosition({0, 1.0f + 0.08f, 0});
        mover = o->addComponent<CharacterController>();
    }
    /// Moves every frame by `perSecond` for `seconds`, plus a downward pull like gravity's.
    CollisionFlags walk(Vector3 perSecond, float seconds, float pull = 5.0f) {
        CollisionFlags last = CollisionFlags::None;
        // Adding 0.5 rounds to the nearest frame count, so a quotient just under a whole number
        // does not lose a frame.
        const int n = static_cast<int>(seconds / engine.dt() + 0.5f);
        for (int i = 0; i < n; ++i) {
            engine.frames(1);
            // move() takes a distance, not a speed, hence the product with dt. The pull is the
            // same each frame and does not build up as real gravity would.
            last = mover->move((perSecond - Vector3(0, pull, 0)) * engine.dt());
        }
        // Flags of the last move only; contacts made earlier in the walk are not kept.
        return last;
    }
    Vector3 position() const { return mover->transform().position(); }

    CharacterController* mover;
};

TEST_F(MoverTest, StandsOnTheFloorAndWalksOnIt) {
    CollisionFlags f = walk({0, 0, 0}, 0.2f);
    EXPECT_TRUE(hasFlags(f, CollisionFlags::Below));
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(position().y, 1.0f + mover->skinWidth, 0.02f);
    f = walk({0, 0, 3}, 1.0f);
    // Compared for equality, so a side contact reported while walking on flat ground fails too.
    EXPECT_EQ(f, CollisionFlags::Below);
    EXPECT_NEAR(position().z, 3.0f, 0.05f);
    EXPECT_NEAR(position().y, 1.0f + mover->skinWidth, 0.02f);
}

TEST_F(MoverTest, SlidesAlongAWallItWalksInto) {
    box("wall", {0, 1, 3}, {20, 2, 1});
    walk({0, 0, 0}, 0.1f);
    // Into the wall at 45 degrees: blocked in z, sliding on in x.
    CollisionFlags f = walk({2, 0, 2}, 2.0f);
    EXPECT_TRUE(hasFlags(f, CollisionFlags::Sides));
    EXPECT_TRUE(hasFlags(f, CollisionFlags::Below));
    // The near face of the wall is at 3 - 0.5 = 2.5, and the mover stops its radius of 0.5 and the
    // skin before it.
    EXPECT_NEAR(position().z, 2.5f - 0.5f - mover->skinWidth, 0.03f);
    // Free movement would cover 2 * 2 = 4 in x, so the slide may lose only a little.
    EXPECT_GT(position().x, 3.5f);
}

TEST_F(MoverTest, ClimbsAStepUpToTheStepOffsetButNotHigher) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (const Case& c : {Case{0.2f, true}, Case{0.5f, false}}) {
        // Raised by half its height to stand on the floor; it reaches from z = 2 to z = 6.
        SceneObject* ledge = box("ledge", {0, c.stepHeight / 2, 4}, {10, c.stepHeight, 4});
        mover->transform().setPosition({0, 1.08f, 0});
        walk({0, 0, 0}, 0.1f);
        // Would cover 4.5 units when nothing blocks, well past the ledge's edge at z = 2.
        walk({0, 0, 3}, 1.5f);
        if (c.climbs) {
            EXPECT_GT(position().z, 3.0f) << c.stepHeight;
            // Standing on the ledge: no closer than touching, no further than the skin.
            EXPECT_GE(position().y, c.stepHeight + 1.0f) << c.stepHeight;
            EXPECT_LE(position().y, c.stepHeight + 1.0f + mover->skinWidth + 1e-3f) << c.stepHeight;
        } else {
            EXPECT_NEAR(position().z, 2.0f - 0.5f - mover->skinWidth, 0.03f) << c.stepHeight;
            EXPECT_NEAR(position().y, 1.0f + mover->skinWidth, 0.03f) << c.stepHeight;
        }
        EXPECT_TRUE(mover->isGrounded()) << c.stepHeight;
        // The next case puts its ledge in the same place, so this one has to be gone first; the
        // frame lets the destruction happen.
        engine.destroy(ledge);
        engine.frames(1);
    }
}

TEST_F(MoverTest, WalksUpAGentleSlopeButNotATooSteepOne) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{30.0f, true}, Case{60.0f, false}}) {
        // A long plank tilted about x, its foot at z = 2 on the floor.
        SceneObject* ramp = engine.createObject("ramp");
        ramp->addComponent<BoxCollider>()->setSize({10, 0.2f, 20});
        // A positive turn about x lowers the +z end, so the angle is negated to make the ramp rise
        // ahead of the mover.
        ramp->transform().setEulerAngles({-c.degrees, 0, 0});
        const float rad = c.degrees * Mathf::Deg2Rad;
        // The plank is 20 long, so its centre lies 10 along the slope from the foot: at 30 degrees
        // that is y = 5 and z = 10.66.
        ramp->transform().setPosition({0, 10 * std::sin(rad), 2 + 10 * std::cos(rad)});
        mover->transform().setPosition({0, 1.08f, 0});
        walk({0, 0, 0}, 0.1f);
        walk({0, 0, 3}, 2.0f);
        if (c.climbs) {
            EXPECT_GT(position().y, 2.0f) << c.degrees;
            EXPECT_TRUE(mover->isGrounded()) << c.degrees;
        } else {
            EXPECT_LT(position().y, 1.3f) << c.degrees;
            EXPECT_LT(position().z, 2.0f) << c.degrees;
        }
        engine.destroy(ramp);
        engine.frames(1);
    }
}

TEST_F(MoverTest, StopsUnderACeiling) {
    box("ceiling", {0, 3.5f, 0}, {10, 1, 10});
    walk({0, 0, 0}, 0.1f);
    // A single move of 2 would carry the head, 1 above the centre, through the ceiling's underside
    // at y = 3.
    const CollisionFlags f = mover->move({0, 2, 0});
    EXPECT_TRUE(hasFlags(f, CollisionFlags::Above));
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_NEAR(position().y, 3.0f - 1.0f - mover->skinWidth, 0.03f);
}

TEST_F(MoverTest, FallsOffAnEdgeAndLandsBelow) {
    box("high", {0, 4.5f, 0}, {4, 1, 4});
    mover->transform().setPosition({0, 6.08f, 0});
    walk({0, 0, 0}, 0.1f);
    EXPECT_TRUE(mover->isGrounded());
    // The edge is at z = 2, and 3 units of walking take the whole mover past it.
    walk({0, 0, 3}, 1.0f, 0.0f);
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_NEAR(position().y, 6.08f, 0.01f) << "no pull: walking on at the same height";
    // A pull of 10 for 2 seconds allows a drop of 20, far more than the 5 down to the floor.
    walk({0, 0, 0}, 2.0f, 10.0f);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(position().y, 1.0f + mover->skinWidth, 0.03f);
}

TEST_F(MoverTest, OtherCastsSeeTheMover) {
    walk({0, 0, 0}, 0.1f);
    RaycastHit hit;
    ASSERT_TRUE(world->raycast(Ray({0, 1, -10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider.get(), mover);
}

TEST_F(MoverTest, WithoutAWorldItMovesFreely) {
    testing_support::TestEngine bare;
    auto* c = bare.createObject("p")->addComponent<CharacterController>();
    // With no physics world there is nothing to collide with, so the full distance is applied and
    // no flag is set.
    EXPECT_EQ(c->move({1, -2, 3}), CollisionFlags::None);
    EXPECT_EQ(c->transform().position(), Vector3(1, -2, 3));
}
