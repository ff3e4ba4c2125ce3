/*
 * Drives the UI event system with simulated mouse input on an 800x600 canvas laid out in plain
 * pixels. The fixture places elements from the top-left corner and turns such positions into mouse
 * positions; the tests then read what buttons, sliders and toggles reported. They cover bound
 * operations and callbacks, which element takes the pointer, dragging, and how anchors become a
 * screen rectangle. Simulated input is checked after a frame has run, whereas the anchor test
 * reads its rectangle without one.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// A registered behaviour whose operation the button data names.
class Counter : public Behaviour {
public:
    int played = 0;
    void Play() { ++played; }
};
// Button data names its target operation as text, so "UiTestCounter.Play" in the tests has to
// match the type name and the operation name given here.
const auto reg = ComponentType<Counter>("UiTestCounter").operation("Play", &Counter::Play);

struct EventFixture : ::testing::Test {
    testing_support::TestEngine eng;
    SceneObject* canvas = nullptr;
    Counter* counter = nullptr;
    void SetUp() override {
        eng.addSystem(std::make_unique<RenderSystem>(eng)).setScreenSize(800, 600);
        eng.addSystem(std::make_unique<UiSystem>(eng));
        canvas = eng.createObject("Canvas");
        // Pixels as laid out: the scaling itself has tests of its own.
        canvas->addComponent<Canvas>()->scaleMode = CanvasScaleMode::FixedPixels;
        counter = canvas->addComponent<Counter>();
    }
    /// An element anchored to the top-left corner at (x, y) from there, w by h pixels.
    SceneObject* element(const std::string& name, float x, float y, float w, float h) {
        SceneObject* o = eng.scene().createObject(name, &canvas->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return o;
    }
    // Takes y measured down from the top, as element() does, while the mouse counts y up from the
    // bottom: y = 120 becomes 600 - 120 = 480. The 600 has to stay equal to the screen height set
    // in SetUp. Press and release each get a frame of their own.
    void click(float x, float y) {
        eng.mouseDown(0, {x, 600 - y});
        eng.frames(1);
        eng.mouseUp(0, {x, 600 - y});
        eng.frames(1);
    }
};

TEST_F(EventFixture, ButtonClickReachesTheBoundOperationOnce) {
    auto* b = element("Play", 100, 100, 200, 50)->addComponent<Button>();
    b->onClickCalls.push_back({Handle<SceneObject>(canvas), "UiTestCounter.Play"});
    int events = 0;
    b->onClick.add([&] { ++events; });
    click(150, 120);
    EXPECT_EQ(counter->played, 1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(EventSystem::of(eng).currentSelectedGameObject(), &b->sceneObject());
    b->interactable = false;
    click(150, 120);
    EXPECT_EQ(counter->played, 1);
}

TEST_F(EventFixture, BrokenListenerIsReportedAndTheRestStillRun) {
    auto* b = element("Play", 100, 100, 200, 50)->addComponent<Button>();
    b->onClickCalls.push_back({Handle<SceneObject>(canvas), "UiTestCounter.NoSuchThing"});
    // This call stands after the broken one, so a count of 1 shows that the failed lookup did not
    // end the list.
    b->onClickCalls.push_back({Handle<SceneObject>(canvas), "UiTestCounter.Play"});
    click(150, 120);
    EXPECT_EQ(counter->played, 1);
    bool reported = false;
    for (const auto& m : eng.messages())
        reported |= m.find("NoSuchThing") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(EventFixture, TopmostElementTakesThePointer) {
    auto* under = element("Under", 100, 100, 200, 50)->addComponent<Button>();
    element("Cover", 100, 100, 100, 50)->addComponent<Image>(); // later sibling, drawn on top
    int clicks = 0;
    under->onClick.add([&] { ++clicks; });
    click(150, 120); // on the cover
    EXPECT_EQ(clicks, 0);
    click(250, 120); // on the uncovered half
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventFixture, PointerOverUiIsKnown) {
    element("Panel", 0, 0, 100, 100)->addComponent<Image>();
    eng.mouseMove({50, 550});
    eng.frames(1);
    EXPECT_TRUE(EventSystem::of(eng).isPointerOverGameObject());
    eng.mouseMove({400, 300});
    eng.frames(1);
    EXPECT_FALSE(EventSystem::of(eng).isPointerOverGameObject());
}

TEST_F(EventFixture, SliderDragRaisesValueChangedAndToggleFlips) {
    auto* s = element("Slider", 100, 200, 400, 20)->addComponent<Slider>();
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.add([&](float v) { seen.push_back(v); });
    // The slider spans x from 100 to 500 and its middle is 210 from the top, hence mouse y 600 -
    // 210 = 390. Pressing at 200 gives (200 - 100) / 400 * 10 = 2.5, dragging to 500 gives 10, and
    // the release adds no third event.
    eng.mouseDown(0, {200, 390});
    eng.frames(1);
    eng.mouseMove({500, 390});
    eng.frames(1);
    eng.mouseUp(0, {500, 390});
    eng.frames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 2.5f, 1e-4);
    EXPECT_NEAR(s->value(), 10, 1e-4);

    auto* t = element("Toggle", 100, 300, 100, 30)->addComponent<Toggle>();
    bool last = false;
    t->onValueChanged.add([&](bool on) { last = on; });
    click(120, 310);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(last);
}

TEST_F(EventFixture, AnchorsStretchAndPlace) {
    auto* rt = element("Bar", 0, 0, 0, 0)->getComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, -10};
    rt->sizeDelta = {-20, 40};
    // The width is 800 - 20 = 780, centred by the pivot on x = 400 and so starting at 10. Anchor y
    // = 1 is the bottom edge: the pivot lies at 600 - 10 = 590, and the top is 40 above it at 550.
    EXPECT_EQ(rt->screenRect(), (Rect{10, 550, 780, 40}));
}

} // namespace
