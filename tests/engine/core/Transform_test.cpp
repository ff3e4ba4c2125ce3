/*
 * Checks how local and world pose follow from each other in a tree of transforms. Objects are made
 * in the fixture's scene, posed by one side, local or world, and read back through the other.
 * Reparenting, moving and turning, aiming, and lookup by path build on the same tree.
 */
#include "engine/core/Engine.h"
#include "tests/support/TestEngine.h"

#include "tests/support/Expect.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
using testing_support::expectNear;

struct TransformTest : testing::Test {
    testing_support::TestEngine engine;
    Transform& make(const std::string& name, Transform* parent = nullptr) {
        return engine.scene().createObject(name, parent)->transform();
    }
};
} // namespace

TEST_F(TransformTest, WorldValuesComposeThroughTheHierarchy) {
    Transform& parent = make("parent");
    parent.setPosition({10, 0, 0});
    parent.setRotation(Quaternion::euler(0, 90, 0));
    parent.setLocalScale({2, 2, 2});
    Transform& child = make("child", &parent);
    child.setLocalPosition({0, 0, 1}); // parent's forward is world +x, scaled by 2
    expectNear(child.position(), {12, 0, 0});
    expectNear(child.forward(), {1, 0, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    // World to local undoes the parent: the offset (0, 4, 0) is unchanged by a turn about y and
    // halved by the scale, giving (0, 2, 0).
    child.setPosition({10, 4, 0});
    expectNear(child.localPosition(), {0, 2, 0});
    expectNear(parent.inverseTransformPoint(parent.transformPoint({1, 2, 3})), {1, 2, 3});
    // A direction is only rotated and keeps its length; a vector, as in the next check, is also
    // scaled by 2.
    expectNear(parent.transformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(parent.transformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    Transform& a = make("a");
    a.setPosition({5, 0, 0});
    a.setEulerAngles({0, 45, 0});
    Transform& b = make("b");
    b.setPosition({1, 1, 1});
    b.setParent(&a);
    expectNear(b.position(), {1, 1, 1});
    b.setParent(nullptr);
    // b is back at (1, 1, 1) without a parent. With false its local values are kept instead, so
    // its world position moves with a.
    b.setParent(&a, false);
    expectNear(b.localPosition(), {1, 1, 1});
    EXPECT_EQ(a.childCount(), 1);
    a.setParent(&b); // a cycle is refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldAxes) {
    Transform& t = make("t");
    t.setEulerAngles({0, 90, 0});
    // Without a Space argument the move is along the transform's own axes.
    t.translate({0, 0, 1});
    expectNear(t.position(), {1, 0, 0}); // own forward is world +x
    t.translate({0, 0, 1}, Space::World);
    expectNear(t.position(), {1, 0, 1});

    // Own axes: rotation * euler; world axes: euler * rotation.
    const Quaternion start = Quaternion::euler(30, 0, 0);
    t.setRotation(start);
    t.rotate({0, 90, 0});
    EXPECT_TRUE(t.rotation() == start * Quaternion::euler(0, 90, 0));
    // Starts again from the same rotation, so that both orders are compared from one state.
    t.setRotation(start);
    t.rotate({0, 90, 0}, Space::World);
    EXPECT_TRUE(t.rotation() == Quaternion::euler(0, 90, 0) * start);
}

TEST_F(TransformTest, LookAtAndFindByPath) {
    Transform& t = make("eye");
    t.setPosition({0, 0, -10});
    // The target is level with the eye and 10 units to its +x side, so forward must become +x.
    t.lookAt(Vector3{10, 0, -10});
    expectNear(t.forward(), {1, 0, 0});
    Transform& canvas = make("Canvas");
    Transform& score = make("Score", &canvas);
    make("Label", &score);
    EXPECT_EQ(canvas.find("Score"), &score);
    EXPECT_EQ(canvas.find("Score/Label")->name(), "Label");
    // A path that breaks off at any step gives null, not the last object found.
    EXPECT_EQ(canvas.find("Score/Nope"), nullptr);
    EXPECT_EQ(engine.find("Canvas/Score/Label")->name, "Label");
    EXPECT_EQ(score.path(), "Canvas/Score");
}
