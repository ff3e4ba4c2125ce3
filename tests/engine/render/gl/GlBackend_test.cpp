/*
 * Draws real frames through the OpenGL ES backend and checks the pixels that come back. The
 * fixture supplies the engine, the backend and the picture: a test places cameras, lights and
 * meshes, calls frame(), then reads single pixels with at(). Settings changed between frames take
 * effect on the next one, so many tests draw the same scene twice and compare. Limits on colour
 * distance and brightness leave room for rounding. Two tests also take images from the backend
 * directly and give them back with releaseImage().
 */
#include "tests/engine/render/gl/GlFixture.h"

using namespace engine;
using testing_support::GlFixture;

namespace {

using GlBackendTest = GlFixture;

TEST_F(GlBackendTest, SolidColourCameraClearsItsViewport) {
    Camera* cam = addCamera({0, 0, -10}, Color{1, 0, 0, 1});
    // A whole-screen camera first, so that the screen holds its colour from the frame before.
    frame();
    EXPECT_LE(distance(at(150, 60), Color32{255, 0, 0}), 3);
    // The left half of the screen: the points at x = 10 and x = 70 lie inside it, the one at x =
    // 150 outside.
    cam->rect = Rect{0, 0, 0.5f, 1};
    frame();
    EXPECT_LE(distance(at(10, 10), Color32{255, 0, 0}), 3);
    EXPECT_LE(distance(at(70, 100), Color32{255, 0, 0}), 3);
    // Outside the viewport the frame is black again.
    EXPECT_LE(brightness(at(150, 60)), 3);
    // So is every pixel of a camera that clears nothing.
    cam->rect = Rect{0, 0, 1, 1};
    // Fills the screen with red once more, so that a camera that clears nothing would show it if
    // the old picture survived.
    frame();
    cam->clearFlags = ClearFlags::Nothing;
    frame();
    EXPECT_LE(brightness(at(150, 60)), 3);
    EXPECT_LE(brightness(at(10, 10)), 3);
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
    // Asks the camera for the pixel instead of fixing one, which also ties worldToScreenPoint to
    // what is really drawn.
    const Vector3 centre = cam->worldToScreenPoint({2, 1, 0});
    EXPECT_GT(brightness(at(centre)), 500) << "the lit front face";
    // The mirror image of the box's place is empty background.
    const Vector3 mirror = cam->worldToScreenPoint({-2, -1, 0});
    // The background's blue of 0.2 is stored as 0.2 * 255 = 51.
    EXPECT_LE(distance(at(mirror), Color32{0, 0, 51}), 3);

    // Turned away from the light, the face the camera sees gets only ambient light.
    sun->transform().setEulerAngles({0, 180, 0});
    frame();
    EXPECT_LT(brightness(at(centre)), 400);
    // The lower limit makes sure that the face is still drawn and gets ambient light, not just
    // that it went dark.
    EXPECT_GT(brightness(at(centre)), 30);
}

TEST_F(GlBackendTest, CamerasDrawInDepthOrder) {
    Camera* back = addCamera({0, 0, -10}, Color{0, 1, 0, 1});
    Camera* front = addCamera({0, 0, -10}, Color{0, 0, 1, 1});
    // The camera with the higher depth is drawn later and covers the other. Both fill the whole
    // screen, so the centre pixel shows which came last.
    front->depth = 1;
    back->depth = 0;
    frame();
    EXPECT_LE(distance(at(80, 60), Color32{0, 0, 255}), 3);
    // Now below the other camera's 0. The order in which the cameras were added is unchanged, so
    // depth alone must have swapped them.
    front->depth = -1;
    frame();
    EXPECT_LE(distance(at(80, 60), Color32{0, 255, 0}), 3);
}

/// Copies its source, and remembers what it was given.
struct CopyFilter : Behaviour {
    // One entry per call, so with one call a frame index i stands for frame i.
    std::vector<std::uint32_t> sources, destinations;
    void onImageFilter(RenderImage& source, RenderImage& destination) override {
        sources.push_back(source.handle());
        destinations.push_back(destination.handle());
        // The destination has to be written, since the next filter or the screen takes its picture
        // from there.
        blit(source, destination);
    }
};

TEST_F(GlBackendTest, FilterChainFeedsEachFilterThePreviousResultAndEndsInTheViewport) {
    Camera* cam = addCamera({0, 0, -10}, Color{1, 0, 0, 1});
    cam->rect = Rect{0, 0, 0.5f, 1};
    // Filters run in the order in which they were added to the camera's object.
    auto* first = cam->sceneObject().addComponent<CopyFilter>();
    auto* second = cam->sceneObject().addComponent<CopyFilter>();
    // Several frames, so that the chain is also checked once images are handed out again.
    for (int i = 0; i < 3; ++i)
        frame();
    // The picture went through both filters to the camera's half of the screen only.
    EXPECT_LE(distance(at(10, 10), Color32{255, 0, 0}), 3);
    EXPECT_LE(brightness(at(150, 60)), 3);
    // Ends the test here if a frame was skipped, before the loop indexes the lists.
    ASSERT_EQ(first->destinations.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(second->sources[i], first->destinations[i]) << "each filter reads the one before";
    // The screen image is the camera's half of the screen: as drawn so far, or cleared.
    auto drawn = backend->acquireScreenImage(cam->pixelRect(), false);
    EXPECT_LE(distance(drawn->readPixels()[0], Color32{255, 0, 0}), 3);
    backend->releaseImage(*drawn);
    auto region = backend->acquireScreenImage(cam->pixelRect());
    const auto inside = region->readPixels();
    // The camera covers half the width and the full height, so the image must have that many
    // pixels and not those of the whole screen.
    ASSERT_EQ(inside.size(), static_cast<size_t>(Width / 2 * Height));
    EXPECT_EQ(inside[0], (Color32{0, 0, 0, 0}));
    EXPECT_THROW(blit(*region, *region), EngineError) << "the screen is no filter source";
    backend->releaseImage(*region);
}

TEST_F(GlBackendTest, ACameraThatDoesNotClearFiltersAClearedPictureNotAStaleOne) {
    Camera* cam = addCamera({0, 0, -10}, Color{1, 0, 0, 1});
    cam->sceneObject().addComponent<CopyFilter>();
    frame();
    EXPECT_LE(distance(at(10, 10), Color32{255, 0, 0}), 3);
    // The same image comes back next frame; the red it holds must not show through.
    cam->clearFlags = ClearFlags::Nothing;
    frame();
    // Alpha is 0 as well: this is the cleared image itself, not an opaque black background.
    EXPECT_EQ(at(10, 10), (Color32{0, 0, 0, 0}));
}

TEST_F(GlBackendTest, ReleasedImagesComeBackClearedAndForeignOnesAreRefused) {
    auto a = backend->acquireImage(8, 8);
    // Held until the end of the test, so acquireImage can't hand this one out in place of the
    // image that was drawn red.
    auto red = backend->acquireImage(8, 8);
    Camera* cam = addCamera({0, 0, -10}, Color{1, 0, 0, 1});
    // The camera is drawn by hand here rather than through frame(), so the frame has to be begun
    // by hand too.
    backend->beginFrame(Width, Height, RenderFeatures());
    // The last argument sends the picture into the image instead of the screen.
    backend->drawCamera(*cam, FrameScene{}, a.get());
    EXPECT_LE(distance(a->readPixels()[0], Color32{255, 0, 0}), 3);
    backend->releaseImage(*a);
    auto kept = backend->acquireImage(8, 8, false);
    EXPECT_LE(distance(kept->readPixels()[0], Color32{255, 0, 0}), 3) << "asked for as it is";
    backend->releaseImage(*kept);
    auto again = backend->acquireImage(8, 8);
    EXPECT_EQ(again->readPixels()[0], (Color32{0, 0, 0, 0})) << "cleared when handed out again";
    // Made by hand with a handle that the backend did not give out, so reading it must throw.
    RenderImage foreign(*backend, 8, 8, 9999);
    EXPECT_THROW(foreign.readPixels(), EngineError);
    backend->releaseImage(*again);
    backend->releaseImage(*red);
}

/// Pixels that are neither the background nor the box: the blend of a smoothed edge.
int edgePixels(const std::vector<Color32>& pixels) {
    // Looking at red alone is enough, because the test draws white on black. A value of 128 counts
    // as blended; 0 and 255, with some margin, do not.
    int n = 0;
    for (Color32 c : pixels)
        n += c.r > 20 && c.r < 235;
    return n;
}

TEST_F(GlBackendTest, MultisamplingSmoothsEdgesWhenSwitchedOn) {
    addCamera({0, 0, -10}, Color{0, 0, 0, 1});
    SceneObject* box = eng.createObject("Box");
    box->transform().setEulerAngles({0, 0, 30}); // slanted edges
    box->transform().setLocalScale({4, 4, 1});
    auto* r = box->addComponent<MeshRenderer>();
    r->mesh = ProceduralMesh::box();
    // Unlit, so the faces come out in one flat white. Shading would give values between the limits
    // and be counted as edges.
    auto white = std::make_shared<Material>(Shader::find(engine::Folders::processDefaults().assets, "Unlit"));
    r->materials = {white};
    frame();
    const int hard = edgePixels(pixels);
    EXPECT_EQ(hard, 0) << "without samples a pixel is in or out";
    render->features().msaaSamples = 4;
    frame();
    EXPECT_GT(edgePixels(pixels), 100) << "edges blend into the background";
    // The box itself stays where it was.
    EXPECT_EQ(at(80, 60), (Color32{255, 255, 255, 255}));
    // Switching it off again must bring the hard edges back, so nothing of the multisampled
    // drawing may linger.
    render->features().msaaSamples = 0;
    frame();
    EXPECT_EQ(edgePixels(pixels), 0);
}

TEST_F(GlBackendTest, BlendModesCombineWithWhatIsBehind) {
    addCamera({0, 0, -10}, Color{0.5f, 0, 0, 1});
    SceneObject* quad = eng.createObject("Quad");
    // Large enough to cover the pixel that is read, whatever the blend mode.
    quad->transform().setLocalScale({20, 20, 1});
    auto* r = quad->addComponent<MeshRenderer>();
    r->mesh = ProceduralMesh::quad();
    auto m = std::make_shared<Material>(Shader::find(engine::Folders::processDefaults().assets, "Unlit"));
    m->setColor(Color{0, 0.5f, 0, 0.5f});
    r->materials = {m};
    struct Case {
        BlendMode mode;
        Color32 expected;
    };
    // Behind: (128, 0, 0); in front: (0, 128, 0) with alpha 0.5.
    const Case cases[] = {
        {BlendMode::Alpha, {64, 64, 0}},
        {BlendMode::Additive, {128, 64, 0}},
        {BlendMode::Premultiplied, {64, 128, 0}},
        {BlendMode::Opaque, {0, 128, 0}},
    };
    // Alpha takes half of each colour: (64, 64, 0). Additive adds half of the front to all of the
    // back: (128, 64, 0). Premultiplied adds the front in full to half of the back: (64, 128, 0).
    // Opaque ignores both alpha and background.
    for (const Case& c : cases) {
        // The mode is stored as a float property of the material, so the enum is cast here and
        // read back through blendMode().
        m->setFloat("_Blend", static_cast<float>(c.mode));
        EXPECT_EQ(m->blendMode(), c.mode);
        frame();
        EXPECT_LE(distance(at(80, 60), c.expected), 4) << static_cast<int>(c.mode);
    }
}

TEST_F(GlBackendTest, MainLightCastsAShadowOntoTheFloorWhenSwitchedOn) {
    Camera* cam = addCamera({0, 6, -8});
    cam->transform().setEulerAngles({35, 0, 0});
    SceneObject* sun = eng.createObject("Sun");
    sun->transform().setEulerAngles({90, 0, 0}); // straight down
    sun->addComponent<Light>();
    SceneObject* floor = eng.createObject("Floor");
    auto* floorRenderer = floor->addComponent<MeshRenderer>();
    floorRenderer->mesh = ProceduralMesh::plane(20);
    auto grey =
        std::make_shared<Material>(Shader::find(engine::Folders::processDefaults().assets, "Standard"));
    grey->setColor(Color{0.4f, 0.4f, 0.4f, 1});
    floorRenderer->materials = {grey};
    SceneObject* box = eng.createObject("Box");
    // The box is one unit high, so its underside is at y = 1 and the floor beneath stays in view.
    box->transform().setPosition({2, 1.5f, 0});
    box->addComponent<MeshRenderer>()->mesh = ProceduralMesh::box();
    // The floor under the box (the camera sees it below the box) and as far to the other side.
    const Vector3 under = cam->worldToScreenPoint({2, 0, 0});
    // Mirrors the other point across the camera's x = 0, so without shadows both should look
    // alike.
    const Vector3 open = cam->worldToScreenPoint({-2, 0, 0});
    render->features().shadows = false;
    frame();
    // Measured without shadows and used as the yardstick for the frame with them, so no absolute
    // brightness is assumed.
    const int lit = brightness(at(open));
    EXPECT_NEAR(brightness(at(under)), lit, 12) << "no shadows: the floor is even";
    render->features().shadows = true;
    frame();
    EXPECT_NEAR(brightness(at(open)), lit, 12) << "open floor stays lit";
    // Below two thirds rather than black, because ambient light still reaches the shaded floor.
    EXPECT_LT(brightness(at(under)), lit * 2 / 3) << "the box shades the floor under it";
}

TEST_F(GlBackendTest, StretchedBoxesRepeatTheirTextureByWorldSizeWhenBoxUVsAreOn) {
    addCamera({0, 0, -10});
    SceneObject* plank = eng.createObject("Plank");
    plank->transform().setLocalScale({8, 1, 1});
    auto* r = plank->addComponent<MeshRenderer>();
    r->mesh = ProceduralMesh::box();
    // Two texels, black and white: one repeat shows one dark and one light band.
    auto bands = std::make_shared<Texture>(2, 1);
    bands->setPixel(0, 0, {0, 0, 0, 255});
    bands->setPixel(1, 0, {255, 255, 255, 255});
    // Keeps the step between the two texels hard instead of blending it into a ramp.
    bands->linearFilter = false;
    bands->apply();
    auto m = std::make_shared<Material>(Shader::find(engine::Folders::processDefaults().assets, "Standard"));
    m->setMainTexture(bands);
    // One repeat of the texture per world unit, which matters once boxUVs is on.
    m->setFloat("_TileSize", 1);
    r->materials = {m};
    // No light is placed in this scene, so ambient light alone has to lift the white bands over
    // the limit of 200.
    render->settings().ambientLight = Color::white();
    // Light-dark changes along the plank's front face, through its middle.
    auto bandChanges = [&] {
        const int y = Height / 2;
        // Counts the places where neighbouring pixels lie on different sides of the limit. The
        // outline of the plank against the background may count as well.
        int changes = 0;
        for (int x = 1; x < Width; ++x)
            changes += (brightness(at(x, y)) > 200) != (brightness(at(x - 1, y)) > 200);
        return changes;
    };
    render->features().boxUVs = false;
    frame();
    EXPECT_LE(bandChanges(), 3) << "one repeat stretched over the whole plank";
    render->features().boxUVs = true;
    frame();
    // Eight repeats of two bands make 16 bands with 15 changes between them; the limit of 14
    // allows for losing one.
    EXPECT_GE(bandChanges(), 14) << "a repeat per world unit along eight units";
}

TEST_F(GlBackendTest, LinearLightAndToneMappingShapeHowBrightALitSurfaceLooks) {
    addCamera({0, 0, -10});
    SceneObject* sun = eng.createObject("Sun");
    auto* light = sun->addComponent<Light>(); // shines along +z, onto the quad
    SceneObject* quad = eng.createObject("Quad");
    quad->transform().setLocalScale({20, 20, 1});
    quad->addComponent<MeshRenderer>()->mesh = ProceduralMesh::quad();
    // Leaves the one light as the sole source, so the pixel follows its intensity directly.
    render->settings().ambientLight = Color::black();
    render->features().shadows = false;
    // Sets the light, draws a frame and returns the green value at the centre. The quad is white,
    // so one channel is enough.
    auto shade = [&](float intensity) {
        light->intensity = intensity;
        frame();
        return static_cast<int>(at(80, 60).g);
    };
    render->features().toneMapping = false;
    render->features().srgb = false;
    // 0.5 * 255 is 127.5, stored as 128 when no encoding is applied.
    EXPECT_NEAR(shade(0.5f), 128, 2) << "half the light, half the stored value";
    render->features().srgb = true;
    // A plain power of 1/2.2 gives 255 * 0.5^(1/2.2), about 186, and the exact sRGB curve about
    // 188. The tolerance of 3 accepts either.
    EXPECT_NEAR(shade(0.5f), 186, 3) << "half the light, encoded as sRGB";
    // Without tone mapping everything past white clips; with it brighter light still shows.
    EXPECT_EQ(shade(1.1f), 255);
    // Both intensities are above 1, so both end at 255 and can't be told apart.
    EXPECT_EQ(shade(1.4f), 255);
    render->features().toneMapping = true;
    // The same two intensities as before, now expected to differ and to stay below white.
    const int bright = shade(1.1f), brighter = shade(1.4f);
    EXPECT_LT(bright, brighter);
    EXPECT_LT(brighter, 255);
    // The same value as without tone mapping, so switching it on must not darken ordinary light.
    EXPECT_NEAR(shade(0.5f), 186, 3) << "light below the shoulder is left as it is";
}

TEST_F(GlBackendTest, ContextAndRendererAreReported) {
    // The full name is printed on failure, to show which driver the tests ran on.
    EXPECT_NE(GlBackend::rendererName().find("OpenGL ES"), std::string::npos) << GlBackend::rendererName();
}

} // namespace
