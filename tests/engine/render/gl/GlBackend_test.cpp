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

TEST_F(GlBackendTest, ContextAndRendererAreReported) {
    EXPECT_NE(GlBackend::rendererName().find("OpenGL ES"), std::string::npos) << GlBackend::rendererName();
}

} // namespace
