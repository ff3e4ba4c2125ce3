/*
 * Sizes a text mesh from an orthographic camera and compares the resulting font size and character
 * size with figures worked out by hand. The fixture provides an engine with one camera and one
 * text; a test sets the screen height, the camera's size and the wanted size in units, assigns
 * mesh and camera to the component, then calls OnCameraSizeChange or runs frames. SharpText sizes
 * at start and again on that call, while SharpText_Demo follows the camera frame by frame. Input
 * that gives no usable size has to raise an error and leave the mesh unchanged.
 */
#include "effects/SharpText.h"

#include "effects/SharpText_Demo.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;
using showcase::SharpText;
using showcase::SharpText_Demo;

namespace {

struct SharpFixture : ::testing::Test {
    testing_support::TestEngine eng;
    // The engine owns the system, the objects and their components, so these pointers are valid
    // only while eng lives and nothing destroys what they point to.
    RenderSystem* render = nullptr;
    Camera* cam = nullptr;
    TextMesh* text = nullptr;
    void SetUp() override {
        render = &eng.addSystem(std::make_unique<RenderSystem>(eng));
        SceneObject* c = eng.createObject("Main Camera");
        cam = c->addComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;
        text = eng.createObject("Text")->addComponent<TextMesh>();
    }
};

// Sharpness is screenHeight / (2 * orthographicSize) / 10, and fontSize is sharpness * sizeInUnits
// rounded to a whole number. In the last case 720 / 5 / 10 = 14.4, and 14.4 * 3 = 43.2 gives 43.
struct SizingCase {
    int screenHeight;
    float orthographicSize, sizeInUnits, sharpness;
    int fontSize;
};

TEST_F(SharpFixture, SizingFiguresRoundHalvesToEven) {
    const SizingCase cases[] = {
        {1080, 5, 2, 10.8f, 22}, // 21.6 rounds up
        {1050, 5, 1, 10.5f, 10}, // the half goes to the even 10
        {1150, 5, 1, 11.5f, 12}, // and to the even 12
        {720, 2.5f, 3, 14.4f, 43},
    };
    for (const SizingCase& c : cases) {
        render->setScreenSize(1920, c.screenHeight);
        cam->orthographicSize = c.orthographicSize;
        auto* sharp = text->sceneObject().addComponent<SharpText>();
        sharp->sizeInUnits = c.sizeInUnits;
        sharp->textMesh = text;
        sharp->mainCamera = cam;
        // Called before a frame has run, so the sizing must work without the component having
        // started.
        sharp->OnCameraSizeChange();
        EXPECT_NEAR(sharp->sharpnessValue(), c.sharpness, 1e-4) << c.screenHeight;
        EXPECT_EQ(text->fontSize, c.fontSize) << c.screenHeight;
        EXPECT_NEAR(text->characterSize, 1.0f / c.sharpness, 1e-6) << c.screenHeight;
        // Destruction waits for the end of a frame, so one frame has to pass before the next case
        // adds its own component to the same object.
        eng.destroy(sharp);
        eng.frames(1);
    }
}

TEST_F(SharpFixture, SharpTextSizesAtStartOnlyAndDemoEveryFrame) {
    render->setScreenSize(1920, 1080);
    auto* once = text->sceneObject().addComponent<SharpText>();
    once->sizeInUnits = 2;
    once->textMesh = text;
    once->mainCamera = cam;
    TextMesh* other = eng.createObject("Other")->addComponent<TextMesh>();
    auto* demo = other->sceneObject().addComponent<SharpText_Demo>();
    demo->sizeInUnits = 2;
    demo->textMesh = other;
    demo->mainCamera = cam;
    // The first frame starts both components, and both arrive at 1080 / 10 / 10 * 2 = 21.6,
    // rounded to 22.
    eng.frames(1);
    EXPECT_EQ(text->fontSize, 22);
    EXPECT_EQ(other->fontSize, 22);
    cam->orthographicSize = 10; // 5.4 pixels per unit / 10
    eng.frames(1);
    EXPECT_EQ(text->fontSize, 22) << "until OnCameraSizeChange is called";
    // The doubled camera size halves the sharpness to 5.4, and 5.4 * 2 = 10.8 rounds to 11.
    EXPECT_EQ(other->fontSize, 11);
    once->OnCameraSizeChange();
    EXPECT_EQ(text->fontSize, 11);
}

TEST_F(SharpFixture, SizedTextIsRasterisedAtOneFontPixelPerScreenPixel) {
    // At the computed character size a font pixel covers one screen pixel, so the line's height
    // in screen pixels equals the font's line height at fontSize.
    render->setScreenSize(1280, 720);
    auto* sharp = text->sceneObject().addComponent<SharpText>();
    sharp->sizeInUnits = 3;
    sharp->textMesh = text;
    sharp->mainCamera = cam;
    text->text = "Hg";
    sharp->OnCameraSizeChange();
    const float worldHeight = text->localSize().y;
    // This is 72 pixels per unit, which makes the sharpness 7.2 and the font size 21.6, rounded to
    // 22. The line height is measured at that rounded size, because the mesh is laid out with it
    // too.
    const float pixelsPerUnit = 720.0f / (2 * cam->orthographicSize);
    const float fontLine = Font::defaultFont().measure("Hg", text->fontSize).y;
    EXPECT_NEAR(worldHeight * pixelsPerUnit, fontLine, fontLine * 0.01f);
}

} // namespace

namespace {

TEST_F(SharpFixture, ACameraOfSizeZeroLeavesTheTextAsItWasAndIsReported) {
    render->setScreenSize(1920, 1080);
    // Marker values that a successful sizing would replace: a camera of size 5 and a text of one
    // unit would give 11 and 1 / 10.8.
    text->fontSize = 13;
    text->characterSize = 0.5f;
    auto* sharp = text->sceneObject().addComponent<SharpText>();
    sharp->textMesh = text;
    sharp->mainCamera = cam;
    // NaN has a case of its own because it fails ordered comparisons, so a check for "zero or
    // less" would not catch it. The last case has a valid camera, but 10.8 * 1e30 fits no int font
    // size.
    struct Case {
        float orthographicSize, sizeInUnits;
        const char* mention;
    } cases[] = {
        {0, 1, "orthographic size 0"},
        {-5, 1, "orthographic size -5"},
        {std::numeric_limits<float>::quiet_NaN(), 1, "orthographic size nan"},
        {5, 1e30f, "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mention);
        cam->orthographicSize = c.orthographicSize;
        sharp->sizeInUnits = c.sizeInUnits;
        try {
            sharp->OnCameraSizeChange();
            ADD_FAILURE() << "sized";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("'Text'"), std::string::npos) << e.what();
        }
        // Both figures are checked after the throw, so an error raised halfway, with one of them
        // already written, would show here.
        EXPECT_EQ(text->fontSize, 13);
        EXPECT_FLOAT_EQ(text->characterSize, 0.5f);
    }
    // Every frame of the demo reports it through the engine and the scene carries on.
    eng.destroy(sharp);
    cam->orthographicSize = 0;
    auto* demo = text->sceneObject().addComponent<SharpText_Demo>();
    demo->textMesh = text;
    demo->mainCamera = cam;
    eng.frames(3);
    EXPECT_EQ(text->fontSize, 13);
    EXPECT_GE(eng.log().countContaining("orthographic size 0"), 3);
    cam->orthographicSize = 5;
    // The demo recovers by itself once the camera is usable: sharpness is 10.8 again and the
    // marker 13 gives way to 11.
    eng.frames(1);
    EXPECT_EQ(text->fontSize, 11);
}

} // namespace
