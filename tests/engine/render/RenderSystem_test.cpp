/*
 * Checks when the render system counts a renderer as visible and when it calls onLeftView. The
 * fixture puts a box in front of one camera and a counting behaviour on the same object. Tests
 * move the box or switch a camera off, then run frames, since visibility is brought up to date as
 * frames run. The call marks a change from seen to unseen, so the tests count calls.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CountLeftView : public Behaviour {
public:
    int count = 0;
    void onLeftView() override { ++count; }
};

struct VisibilityFixture : ::testing::Test {
    testing_support::TestEngine eng;
    Camera* cam = nullptr;
    SceneObject* rock = nullptr;
    MeshRenderer* renderer = nullptr;
    CountLeftView* counter = nullptr;
    void SetUp() override {
        eng.addSystem(std::make_unique<RenderSystem>(eng));
        SceneObject* c = eng.createObject("Main Camera");
        c->transform().setPosition({0, 0, -10});
        cam = c->addComponent<Camera>();
        rock = eng.createObject("Rock");
        renderer = rock->addComponent<MeshRenderer>();
        renderer->mesh = ProceduralMesh::box();
        counter = rock->addComponent<CountLeftView>();
    }
};

TEST_F(VisibilityFixture, LeavingEveryCameraCallsOnLeftViewOnce) {
    eng.frames(1);
    EXPECT_TRUE(renderer->isVisible());
    rock->transform().setPosition({0, 0, -50}); // behind the camera
    // The extra frames out of view must not add further calls.
    eng.frames(3);
    EXPECT_FALSE(renderer->isVisible());
    EXPECT_EQ(counter->count, 1);
    rock->transform().setPosition({0, 0, 0});
    // The rock has to be seen again for a frame, or moving it away would not count as leaving a
    // second time.
    eng.frames(1);
    rock->transform().setPosition({500, 0, 0});
    eng.frames(1);
    EXPECT_EQ(counter->count, 2);
}

TEST_F(VisibilityFixture, NeverSeenNeverLeaves) {
    rock->transform().setPosition({0, 0, -50});
    // A renderer that starts out of view has nothing to leave, however many frames pass.
    eng.frames(5);
    EXPECT_EQ(counter->count, 0);
}

TEST_F(VisibilityFixture, SeenBySecondCameraStaysInView) {
    SceneObject* other = eng.createObject("Other");
    other->transform().setPosition({0, 0, -60});
    other->addComponent<Camera>();
    eng.frames(1);
    // The cameras stand at z = -10 and -60. At -30 the rock is lost to the first but lies 30 units
    // ahead of the second, so it has not left every view.
    rock->transform().setPosition({0, 0, -30}); // behind the first camera, in front of the second
    eng.frames(2);
    EXPECT_TRUE(renderer->isVisible());
    EXPECT_EQ(counter->count, 0);
    // Turning off the last camera that sees the rock counts as leaving, although the rock itself
    // does not move.
    other->setActive(false);
    eng.frames(1);
    EXPECT_EQ(counter->count, 1);
}

TEST_F(VisibilityFixture, BoundsFollowTheTransform) {
    rock->transform().setPosition({3, 0, 0});
    rock->transform().setLocalScale({2, 4, 2});
    Bounds b = renderer->bounds();
    EXPECT_NEAR(b.center.x, 3, 1e-5);
    // The box is one unit high, so a scale of 4 gives a half height of 2.
    EXPECT_NEAR(b.extents.y, 2, 1e-5);
    rock->transform().setEulerAngles({0, 0, 90});
    b = renderer->bounds();
    // A quarter turn about z swaps the two half sizes: x becomes 2 and y becomes 1. No frame runs
    // in between, so bounds must read the current transform.
    EXPECT_NEAR(b.extents.x, 2, 1e-4);
    EXPECT_NEAR(b.extents.y, 1, 1e-4);
}

TEST_F(VisibilityFixture, AnErrorInOnLeftViewIsReportedAndTheFrameGoesOn) {
    struct Throws : Behaviour {
        void onLeftView() override { throw std::runtime_error("boom"); }
    };
    rock->addComponent<Throws>();
    eng.frames(1);
    rock->transform().setPosition({0, 0, -50});
    eng.frames(1);
    // The counter sits on the same object as the throwing behaviour and must still get its call.
    EXPECT_EQ(counter->count, 1);
    bool reported = false;
    for (const auto& m : eng.messages())
        reported |= m.find("boom") != std::string::npos;
    EXPECT_TRUE(reported);
}

} // namespace
