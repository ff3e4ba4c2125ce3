/*
 * Pins the rotation conventions that the rest of the maths depends on: which way a positive angle
 * turns, the order in which Euler angles apply, and what a look rotation does with forward and up.
 * Most checks rotate a basis vector and compare where it lands, which would show a flipped sign or
 * swapped order. The matrix tests then check that a matrix built from a quaternion agrees with it,
 * and that the projection keeps the same axes.
 */
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

#include "tests/support/Expect.h"

#include <gtest/gtest.h>

using namespace engine;

using testing_support::expectNear;

TEST(Quaternion, PositiveTurnsFollowTheLeftHandedAxes) {
    // About y, +z turns toward +x; about x, +y toward +z; about z, +x toward +y.
    expectNear(Quaternion::euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    expectNear(Quaternion::euler(90, 0, 0) * Vector3::up(), Vector3::forward());
    expectNear(Quaternion::euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Quaternion q = Quaternion::euler(30, 40, 50);
    // In a product the right-hand rotation acts on a vector first, so this reads z, then x, then y
    // from right to left.
    const Quaternion composed = Quaternion::angleAxis(40, Vector3::up()) *
                                Quaternion::angleAxis(30, Vector3::right()) *
                                Quaternion::angleAxis(50, Vector3::forward());
    EXPECT_TRUE(q == composed);
    // The order matters: applying y first gives another rotation.
    const Quaternion other = Quaternion::angleAxis(50, Vector3::forward()) *
                             Quaternion::angleAxis(30, Vector3::right()) *
                             Quaternion::angleAxis(40, Vector3::up());
    EXPECT_FALSE(q == other);
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    // Negative angles come back a full turn higher, -10 as 350, and 370 comes back as 10.
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}}, {{0, 370, 0}, {0, 10, 0}},
        {{0, 180, 0}, {0, 180, 0}},   {{45, 0, 0}, {45, 0, 0}},           {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Vector3 e = Quaternion::euler(c.in).eulerAngles();
        expectNear(e, c.out, 2e-3f);
        EXPECT_GE(e.x, 0.0f);
        EXPECT_LT(e.x, 360.0f);
    }
    // Straight down: the read-back angles give the same rotation back.
    const Quaternion down = Quaternion::euler(90, 30, 0);
    // At a pitch of 90 degrees yaw and roll turn about the same line, so many angle triples
    // describe one rotation; the rotations are compared, not the angles.
    EXPECT_TRUE(Quaternion::euler(down.eulerAngles()) == down);
}

TEST(Quaternion, LookRotationAimsForwardAndKeepsUp) {
    const Vector3 dir = Vector3(1, 2, 3).normalized();
    const Quaternion q = Quaternion::lookRotation(dir, Vector3::up());
    expectNear(q * Vector3::forward(), dir);
    EXPECT_NEAR(Vector3::dot(q * Vector3::right(), Vector3::up()), 0.0f, 1e-5f); // no roll
    EXPECT_GT((q * Vector3::up()).y, 0.0f);
    expectNear(Quaternion::lookRotation(Vector3::back()) * Vector3::forward(), Vector3::back());
    // Forward is parallel to the up vector here, so their cross product is zero and gives no
    // sideways axis; the aim must still be right.
    expectNear(Quaternion::lookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    // A zero direction has nothing to aim at and gives the identity.
    EXPECT_TRUE(Quaternion::lookRotation(Vector3::zero()) == Quaternion::identity());
}

TEST(Quaternion, LerpAndSlerpClampAndNormalise) {
    const Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
    EXPECT_TRUE(Quaternion::slerp(a, b, 2.0f) == b);
    EXPECT_TRUE(Quaternion::slerp(a, b, -1.0f) == a);
    EXPECT_NEAR(Quaternion::angle(a, Quaternion::slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    const Quaternion half = Quaternion::lerp(a, b, 0.5f);
    // The plain average of these two quaternions has a length of about 0.92, so lerp has to
    // normalise it to stay a rotation.
    EXPECT_NEAR(Quaternion::dot(half, half), 1.0f, 1e-6f);
    EXPECT_TRUE(Quaternion::lerp(a, b, 5.0f) == b);
}

TEST(Matrix4x4, TrsMatchesTheQuaternionAndInverts) {
    const Vector3 p{1, 2, 3}, s{2, 2, 2};
    const Quaternion r = Quaternion::euler(10, 20, 30);
    const Matrix4x4 m = Matrix4x4::trs(p, r, s);
    // Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), is turned
    // by r and moved by p.
    expectNear(m.multiplyPoint3x4({1, 0, 0}), p + r * Vector3(2, 0, 0));
    expectNear(m.inverse().multiplyPoint3x4(m.multiplyPoint3x4({4, 5, 6})), {4, 5, 6});
}

TEST(Matrix4x4, PerspectiveLooksAlongPlusZ) {
    const Matrix4x4 proj = Matrix4x4::perspective(60, 1.0f, 0.3f, 100.0f);
    // multiplyPoint includes the divide by w that a projection needs; multiplyPoint3x4 above is
    // enough for a matrix without perspective.
    const Vector3 nearPoint = proj.multiplyPoint({0, 0, 0.3f}), farPoint = proj.multiplyPoint({0, 0, 100.0f});
    // Depth runs from -1 at the near plane to +1 at the far plane.
    EXPECT_NEAR(nearPoint.z, -1.0f, 1e-4f);
    EXPECT_NEAR(farPoint.z, 1.0f, 1e-4f);
    EXPECT_GT(proj.multiplyPoint({1, 0, 5}).x, 0.0f); // +x stays right
}
