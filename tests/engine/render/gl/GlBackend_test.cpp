#include "tests/engine/render/gl/GlFixture.h"

using namespace engine;
using testing_support::GlFixture;

namespace {

using GlBackendTest = GlFixture;

TEST_F(GlBackendTest, SolidColourCameraClearsItsViewport) {
    Camera* cam = addCamera({0, 0, -10}, Color{1, 0, 0, 1});
    cam->rect = Rect{0, 0, 0.5f, 1};
    frame();
    EXPECT_LE(distance(at(10, 10), Color32{255, 0, 0}), 3);
    EXPECT_LE(distance(at(70, 100), Color32{255, 0, 0}), 3);
    // Outside the viewport the frame stays black.
    EXPECT_LE(brightness(at(150, 60)), 3);
}

TEST_F(GlBackendTest, LitObjectAppearsWhereTheCameraSaysAndFacesTheLight) {
    Camera* cam = addCamera({0, 0, -10}, Color{0, 0, 0.2f, 1});
    SceneObject* sun = eng.createObject("Sun");
    sun->transform().setEulerAngles({0, 0, 0}); // shines along +z, onto the box's front
    sun->addComponent<Light>();
    SceneObject* box = eng.createObject("Box");
    box->transform().setPosition({2, 1, 0});
    box->addComponent<MeshRenderer>()->mesh = ProceduralMesh::box();
    frame();
    const Vector3 centre = cam->worldToScreenPoint({2, 1, 0});
    EXPECT_GT(brightness(at(centre)), 500) << "the lit front face";
    // The mirror image of the box's place is empty background.
    const Vector3 mirror = cam->worldToScreenPoint({-2, -1, 0});
    EXPECT_LE(distance(at(mirror), Color32{0, 0, 51}), 3);

    // Turned away from the light, the face the camera sees gets only ambient light.
    sun->transform().setEulerAngles({0, 180, 0});
    frame();
    EXPECT_LT(brightness(at(centre)), 400);
    EXPECT_GT(brightness(at(centre)), 30);
}

TEST_F(GlBackendTest, CamerasDrawInDepthOrder) {
    Camera* back = addCamera({0, 0, -10}, Color{0, 1, 0, 1});
    Camera* front = addCamera({0, 0, -10}, Color{0, 0, 1, 1});
    front->depth = 1;
    back->depth = 0;
    frame();
    EXPECT_LE(distance(at(80, 60), Color32{0, 0, 255}), 3);
    front->depth = -1;
    frame();
    EXPECT_LE(distance(at(80, 60), Color32{0, 255, 0}), 3);
}

/// Copies its source, and remembers what it was given.
struct CopyFilter : Behaviour {
    std::vector<std::uint32_t> sources, destinations;
    void onImageFilter(RenderImage& source, RenderImage& destination) override {
        sources.push_back(source.handle());
        destinations.push_back(destination.handle());
        blit(source, destination);
    }
};

TEST_F(GlBackendTest, FilterChainFeedsEachFilterThePreviousResultAndEndsInTheViewport) {
    Camera* cam = addCamera({0, 0, -10}, Color{1, 0, 0, 1});
    cam->rect = Rect{0, 0, 0.5f, 1};
    auto* first = cam->sceneObject().addComponent<CopyFilter>();
    auto* second = cam->sceneObject().addComponent<CopyFilter>();
    for (int i = 0; i < 3; ++i)
        frame();
    // The picture went through both filters to the camera's half of the screen only.
    EXPECT_LE(distance(at(10, 10), Color32{255, 0, 0}), 3);
    EXPECT_LE(brightness(at(150, 60)), 3);
    ASSERT_EQ(first->destinations.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(second->sources[i], first->destinations[i]) << "each filter reads the one before";
    // The screen image is the camera's half of the screen, cleared when handed out.
    auto region = backend->acquireScreenImage(cam->pixelRect());
    const auto inside = region->readPixels();
    ASSERT_EQ(inside.size(), static_cast<size_t>(Width / 2 * Height));
    EXPECT_EQ(inside[0], (Color32{0, 0, 0, 0}));
    EXPECT_THROW(blit(*region, *region), EngineError) << "the screen is no filter source";
    backend->releaseImage(*region);
}

TEST_F(GlBackendTest, ReleasedImagesComeBackClearedAndForeignOnesAreRefused) {
    auto a = backend->acquireImage(8, 8);
    auto red = backend->acquireImage(8, 8);
    Camera* cam = addCamera({0, 0, -10}, Color{1, 0, 0, 1});
    backend->beginFrame(Width, Height);
    backend->drawCamera(*cam, FrameScene{}, a.get());
    EXPECT_LE(distance(a->readPixels()[0], Color32{255, 0, 0}), 3);
    backend->releaseImage(*a);
    auto again = backend->acquireImage(8, 8);
    EXPECT_EQ(again->readPixels()[0], (Color32{0, 0, 0, 0})) << "cleared when handed out again";
    RenderImage foreign(*backend, 8, 8, 9999);
    EXPECT_THROW(foreign.readPixels(), EngineError);
    backend->releaseImage(*again);
    backend->releaseImage(*red);
}

TEST_F(GlBackendTest, ContextAndRendererAreReported) {
    EXPECT_NE(GlBackend::rendererName().find("OpenGL ES"), std::string::npos) << GlBackend::rendererName();
}

} // namespace
