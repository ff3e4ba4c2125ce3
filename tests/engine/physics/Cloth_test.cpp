/*
 * Simulates a cloth that hangs from a moving body and checks that it stays pinned, bends to
 * outside forces and keeps out of the body's capsule. The fixture builds the body, a child object
 * at shoulder height that carries the cloth, and the link from cloth to capsule. Tests step the
 * engine and then read the node positions in world space. The long run samples these while the
 * body circles, to catch slow drift or a blow-up.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"

#include <cmath>

using namespace engine;

namespace {

/// A cape pinned at shoulder height in front of a body capsule.
struct ClothTest : PhysicsTest {
    SceneObject* body = engine.createObject("Body");
    SceneObject* shoulders = engine.createObject("Shoulders");
    CapsuleCollider* capsule = nullptr;
    Cloth* cloth = nullptr;

    void SetUp() override {
        body->transform().setPosition({0, 1, 0});
        capsule = body->addComponent<CapsuleCollider>();
        capsule->setRadius(0.15f);
        capsule->setHeight(1.2f);
        shoulders->transform().setParent(&body->transform());
        // In the world this is (0, 1.45, -0.2), which leaves 0.05 between the pins and the
        // capsule's surface at radius 0.15.
        shoulders->transform().setLocalPosition({0, 0.45f, -0.2f});
        cloth = shoulders->addComponent<Cloth>();
        cloth->capsules.emplace_back(capsule);
        // Called last, once the pose, the parent and the capsule are all in place.
        cloth->Rebuild();
    }
    /// Distance of a point from the capsule's axis segment.
    float fromAxis(Vector3 p) const {
        const Vector3 c = body->transform().position();
        // The axis segment leaves out the round caps: 1.2 / 2 - 0.15 = 0.45 to each side of the
        // centre.
        const float half = capsule->height() / 2 - capsule->radius();
        // Clamping picks the nearest point of an upright segment. This holds because the tests
        // turn the body only about y.
        const float y = std::clamp(p.y - c.y, -half, half);
        return Vector3::distance(p, {c.x, c.y + y, c.z});
    }
};

TEST_F(ClothTest, HangsUnderGravityWithItsTopRowPinned) {
    engine.frames(200);
    const auto& nodes = cloth->nodePositions();
    // The first resolutionX nodes are the pinned top row and must follow their rest positions on
    // the shoulders.
    for (int x = 0; x < cloth->resolutionX; ++x)
        EXPECT_LT(Vector3::distance(nodes[static_cast<size_t>(x)],
                                    shoulders->transform().transformPoint(cloth->restPosition(x))),
                  1e-4f);
    const Vector3 bottom = nodes.back();
    EXPECT_LT(bottom.y, shoulders->transform().position().y - 0.4f);
}

TEST_F(ClothTest, ExternalAccelerationBlowsItAside) {
    engine.frames(100);
    // Read after 100 frames of hanging, so that the later change comes from the acceleration and
    // not from the first swing.
    const float before = cloth->nodePositions().back().z;
    cloth->externalAcceleration = {0, 0, -8}; // out of its plane, away from the body
    engine.frames(100);
    EXPECT_LT(cloth->nodePositions().back().z, before - 0.25f);
}

TEST_F(ClothTest, StaysAttachedAndSaneOverTenThousandStepsOfMotion) {
    cloth->externalAcceleration = {0, 0, 3}; // pressed against the body
    float worstInside = 1e9f;
    for (int i = 0; i < 10000; ++i) {
        const float t = static_cast<float>(i) * Time::DefaultFixedDeltaTime;
        // A circle of radius 2 about (-2, 1, 0). At t = 0 it gives (0, 1, 0), where SetUp put the
        // body, so the motion starts without a jump.
        body->transform().setPosition({2.0f * std::cos(t) - 2.0f, 1, 2.0f * std::sin(t)});
        // 57.29578 turns radians into degrees; the body turns once per lap.
        body->transform().setEulerAngles({0, -t * 57.29578f, 0});
        engine.frames(1);
        // Checks every 50th step, 200 times in all, which keeps the long run quick.
        if (i % 50 != 0) continue;
        const Vector3 top = shoulders->transform().position();
        for (int n = 0; n < cloth->nodeCount(); ++n) {
            const Vector3 p = cloth->nodePositions()[static_cast<size_t>(n)];
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "step " << i;
            // A loose bound that a stretched but stable cloth meets and a diverging one soon
            // breaks.
            ASSERT_LT(Vector3::distance(p, top), cloth->height * 1.5f + cloth->width) << "step " << i;
            worstInside = std::min(worstInside, fromAxis(p));
        }
        for (int x = 0; x < cloth->resolutionX; ++x)
            ASSERT_LT(Vector3::distance(cloth->nodePositions()[static_cast<size_t>(x)],
                                        shoulders->transform().transformPoint(cloth->restPosition(x))),
                      1e-4f);
    }
    // The nearest sampled node may sink in by up to 0.05, so it must stay more than 0.10 from the
    // axis.
    EXPECT_GT(worstInside, capsule->radius() - 0.05f); // the capsule keeps it out
}

} // namespace
