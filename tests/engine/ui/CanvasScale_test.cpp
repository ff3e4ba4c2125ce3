/*
 * Checks how a canvas turns screen size into a scale factor, and that layout, clicks, text size
 * and scrolling all follow it. The plain tests call the scale, readout and text wrapping functions
 * directly, or read component fields through the registry. The fixture's tests set a screen size,
 * place elements in canvas units and compare them with screen pixels. Rectangles count y from the
 * bottom, while the mouse counts it from the top.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextWrap.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayout.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

// The factor is the width ratio to the power (1 - match) times the height ratio to the power
// match. For 2560 x 720 against 1280 x 720 the ratios are 2 and 1, so a match of 0.5 gives the
// square root of 2. For 720 x 1280 they are 0.5625 and 1.7778, whose product is 1, so the factor
// is 1.
TEST(CanvasScale, FactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        Vector2 screen;
        float match, factor;
    } cases[] = {
        {{1280, 720}, 0.5f, 1.0f},     {{3840, 2160}, 0.5f, 3.0f},   {{1920, 1080}, 0.5f, 1.5f},
        {{720, 1280}, 0.5f, 1.0f},     {{720, 1280}, 0.0f, 0.5625f}, {{720, 1280}, 1.0f, 1280.0f / 720.0f},
        {{2560, 720}, 0.5f, 1.41421f}, {{640, 360}, 0.25f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(screenScaleFactor(c.screen, Canvas::DefaultReference, c.match), c.factor, 1e-4f)
            << c.screen.x << " x " << c.screen.y << " match " << c.match;
    Canvas fixed;
    fixed.scaleMode = CanvasScaleMode::FixedPixels;
    EXPECT_EQ(fixed.scaleFactor({3840, 2160}), 1.0f);
    Canvas other;
    other.setReferenceResolution({1920, 1080});
    other.setMatch(1);
    // Both ratios are 2 here, so any match would give the same factor.
    EXPECT_NEAR(other.scaleFactor({3840, 2160}), 2.0f, 1e-5f);
}

TEST(CanvasScale, SceneDataRefusesReferencesAndMatchesOutOfRange) {
    const TypeInfo* info = ComponentRegistry::instance().find("Canvas");
    ASSERT_TRUE(info);
    Canvas c;
    // The reader takes a resolver for fields that name scene objects; the fields read here hold
    // plain values, so finding nothing is enough.
    struct NoReferences : ReferenceResolver {
        SceneObject* resolve(const std::string&) override { return nullptr; }
    } none;
    info->field("scaleMode")->read(c, "FixedPixels", none);
    EXPECT_EQ(c.scaleMode, CanvasScaleMode::FixedPixels);
    info->field("referenceResolution")->read(c, Json::array({1080, 1920}), none);
    EXPECT_EQ(c.referenceResolution(), Vector2(1080, 1920));
    // Zero is refused as well as negative sizes, since the reference size is a divisor in the
    // scale factor.
    for (const Json& bad : {Json::array({0, 720}), Json::array({1280, -1})})
        EXPECT_THROW(info->field("referenceResolution")->read(c, bad, none), std::invalid_argument) << bad;
    for (float bad : {-0.1f, 1.5f})
        EXPECT_THROW(info->field("match")->read(c, bad, none), std::invalid_argument) << bad;
    // The refused reads left the default match in place.
    EXPECT_EQ(c.match(), 0.5f);
}

/// A canvas on a screen of a chosen size, with elements placed in canvas units.
struct ScaledCanvas : ::testing::Test {
    testing_support::TestEngine eng;
    RenderSystem* render = nullptr;
    SceneObject* canvas = nullptr;
    void SetUp() override {
        render = &eng.addSystem(std::make_unique<RenderSystem>(eng));
        eng.addSystem(std::make_unique<UiSystem>(eng));
        canvas = eng.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    // Anchors and pivot sit at the parent's bottom-left corner, so the rectangle's x and y are
    // plain offsets from it and sizeDelta is the full size. Without a parent the element goes on
    // the canvas. Tests change the anchors afterwards to stretch it.
    RectTransform* element(const std::string& name, Rect r, SceneObject* parent = nullptr) {
        SceneObject* o = eng.scene().createObject(name, &(parent ? parent : canvas)->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return rt;
    }
    // Takes a point in screen pixels with y up and flips it for the mouse: y 320 on a screen 2160
    // high becomes 1840. Press and release each get a frame of their own, so the UI can handle
    // them one after the other.
    void click(Vector2 at) {
        const float h = render->screenSize().y;
        eng.mouseDown(0, {at.x, h - at.y});
        eng.frames(1);
        eng.mouseUp(0, {at.x, h - at.y});
        eng.frames(1);
    }
};

TEST_F(ScaledCanvas, LayoutHitTestsAndTextFollowTheFactor) {
    render->setScreenSize(3840, 2160);
    RectTransform* rt = element("Play", {100, 100, 200, 50});
    auto* button = rt->sceneObject().addComponent<Button>();
    auto* text = rt->sceneObject().addComponent<Text>();
    text->fontSize = 20;
    int clicks = 0;
    button->onClick.add([&] { ++clicks; });
    EXPECT_EQ(rt->layoutRect(), Rect(100, 100, 200, 50));
    EXPECT_EQ(rt->screenRect(), Rect(300, 300, 600, 150));
    EXPECT_EQ(text->pixelSize(), 60);
    // At factor 3 this is about (106.7, 106.7) in canvas units, inside the button; the next click
    // is (50, 40), outside. Unscaled hit testing would also count one click, but for the other
    // point, so both rectangles are checked above too.
    click({320, 320}); // inside at 4K, outside at the reference size
    click({150, 120}); // the other way round
    EXPECT_EQ(clicks, 1);

    canvas->getComponent<Canvas>()->scaleMode = CanvasScaleMode::FixedPixels;
    EXPECT_EQ(rt->screenRect(), Rect(100, 100, 200, 50));
    EXPECT_EQ(text->pixelSize(), 20);
}

TEST_F(ScaledCanvas, StretchedElementsFillTheScreenInCanvasUnits) {
    render->setScreenSize(1920, 1080);
    RectTransform* bar = element("Bar", {10, 0, -20, 40});
    // Stretched across the parent, the width is the parent's plus sizeDelta: the canvas is 1920 /
    // 1.5 = 1280 units wide, so 1280 - 20 = 1260, or 1890 pixels.
    bar->anchorMax = {1, 0};
    RectTransform* half = element("Half", {0, 0, 0, 0}, &bar->sceneObject());
    // Half of the bar's 1260 units is 630, which is 945 pixels, at the bar's full height.
    half->anchorMax = {0.5f, 1};
    EXPECT_EQ(bar->layoutRect(), Rect(10, 0, 1260, 40));
    EXPECT_EQ(bar->screenRect(), Rect(15, 0, 1890, 60));
    EXPECT_EQ(half->screenRect(), Rect(15, 0, 945, 60));
}

TEST_F(ScaledCanvas, PortraitPlacementReplacesOnlyTheValuesItGivesOnTallScreens) {
    RectTransform* rt = element("Row", {20, 20, 300, 40});
    rt->portrait = PortraitPlacement{};
    rt->portrait->anchorMin = rt->portrait->anchorMax = Vector2{0, 1};
    rt->portrait->anchoredPosition = Vector2{20, -60};
    render->setScreenSize(1280, 720);
    EXPECT_EQ(rt->screenRect(), Rect(20, 20, 300, 40));
    render->setScreenSize(720, 1280);
    // The factor is 1 on this screen too, so the anchor at the top gives 1280 - 60 = 1220.
    EXPECT_EQ(rt->screenRect(), Rect(20, 1220, 300, 40)) << "size and pivot kept";
    render->setScreenSize(800, 800);
    // Compared in canvas units, because the factor here is about 0.83 and the screen position
    // would not be 20.
    EXPECT_EQ(rt->layoutRect().y, 20) << "a square screen is no portrait";

    const TypeInfo* info = ComponentRegistry::instance().find("RectTransform");
    struct NoReferences : ReferenceResolver {
        SceneObject* resolve(const std::string&) override { return nullptr; }
    } none;
    // Only the values that were given are written, so reading them back leaves the size unset and
    // the normal one still applies.
    const Json written = info->field("portrait")->write(*rt, none);
    EXPECT_EQ(written,
              Json::parse(R"({"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [20, -60]})"));
    RectTransform read;
    info->field("portrait")->read(read, written, none);
    ASSERT_TRUE(read.portrait);
    EXPECT_EQ(read.portrait->anchoredPosition, Vector2(20, -60));
    EXPECT_FALSE(read.portrait->sizeDelta);
    // An unknown key is an error and is not skipped, so a misspelt name in scene data shows up.
    EXPECT_THROW(info->field("portrait")->read(read, Json::parse(R"({"size": [1, 2]})"), none),
                 std::invalid_argument);
    EXPECT_THROW(info->field("portrait")->read(read, Json::parse(R"({"pivot": [0, "x"]})"), none),
                 std::exception);
}

TEST_F(ScaledCanvas, ScrollListScrollsInCanvasUnits) {
    render->setScreenSize(2560, 1440); // factor 2
    RectTransform* view = element("View", {0, 0, 200, 100});
    auto* list = view->sceneObject().addComponent<ScrollList>();
    RectTransform* content = element("Content", {0, 0, 0, 0}, &view->sceneObject());
    content->sceneObject().addComponent<VerticalLayout>();
    for (int i = 0; i < 10; ++i)
        element("Row " + std::to_string(i), {0, 0, 0, 30}, &content->sceneObject());
    eng.frames(2);
    const float full = content->sceneObject().getComponent<VerticalLayout>()->contentHeight();
    // The view is 100 units high, so the list can scroll by whatever part of the content does not
    // fit.
    EXPECT_FLOAT_EQ(list->maxScroll(), full - 100);
    // A drag of 60 screen pixels moves the list 30 canvas units.
    eng.mouseDown(0, {100, 1440 - 150});
    // The press lands 150 pixels above the bottom of a view 200 pixels high. Two moves of 30
    // pixels upwards follow, each with its own frame, and 60 / 2 gives a scroll of 30.
    eng.frames(1);
    eng.mouseMove({100, 1440 - 120});
    eng.frames(1);
    eng.mouseMove({100, 1440 - 90});
    eng.frames(1);
    EXPECT_TRUE(list->dragging());
    EXPECT_FLOAT_EQ(list->scroll(), 30);
}

// The readout keeps 8 units from the right and top edges: 1280 - 1090 - 182 = 8 and 720 - 686 - 26
// = 8. At factor 3 the margins are 24 pixels and the font grows from 15 to 45.
TEST(CanvasScale, FrameTimeReadoutKeepsItsPlaceAndSizeOnAnyScreen) {
    EXPECT_EQ(UiSystem::readoutRect({1280, 720}), Rect(1090, 686, 182, 26));
    EXPECT_EQ(UiSystem::readoutFontSize({1280, 720}), 15);
    EXPECT_EQ(UiSystem::readoutRect({3840, 2160}), Rect(3270, 2058, 546, 78));
    EXPECT_EQ(UiSystem::readoutFontSize({3840, 2160}), 45);
}

TEST(TextWrap, BreaksAtSpacesToFitAndKeepsLongWordsWhole) {
    Font& font = Font::defaultFont();
    const std::string text = "a long label that does not fit a narrow phone screen";
    // Measured from the font itself, with one pixel to spare, so that exactly these words fit on
    // the first line.
    const float width = font.measure("a long label that", 16).x + 1;
    const std::string wrapped = wrapText(font, text, 16, width);
    EXPECT_EQ(wrapped, "a long label that\ndoes not fit a\nnarrow phone\nscreen");
    EXPECT_LE(font.measure(wrapped, 16).x, width);
    // No word fits in 5 pixels, so each gets its own line without being cut, and the line break
    // already in the text stays.
    EXPECT_EQ(wrapText(font, "unbreakable\nsecond line", 16, 5), "unbreakable\nsecond\nline");
    EXPECT_EQ(wrapText(font, text, 16, 10000), text);
}

} // namespace
