/*
 * Checks the layout audit by building small canvases and comparing the problems it lists. The
 * helpers place elements by a rectangle measured from their parent's top-left corner, and
 * auditLayout() then examines the engine as it stands, so a call reflects the present text, active
 * flags and screen size. The tests cover a layout with nothing to report, one with overlaps,
 * off-screen controls and overflowing text, and layouts that change between two calls.
 */
#include "engine/ui/LayoutAudit.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Audit : ::testing::Test {
    testing_support::TestEngine eng;
    SceneObject* canvas = nullptr;
    void SetUp() override {
        eng.addSystem(std::make_unique<RenderSystem>(eng)).setScreenSize(1280, 720);
        eng.addSystem(std::make_unique<UiSystem>(eng));
        canvas = eng.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    // Without a parent the element goes directly under the canvas. Anchors and pivot all sit at
    // the corner, so r gives the element's offset and size unchanged.
    SceneObject* element(const std::string& name, Rect r, SceneObject* parent = nullptr) {
        SceneObject* o = eng.scene().createObject(name, &(parent ? parent : canvas)->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return o;
    }
    SceneObject* button(const std::string& name, Rect r, const std::string& label = "OK") {
        SceneObject* b = element(name, r);
        b->addComponent<Button>();
        SceneObject* l = element("Label", {0, 0, r.width, r.height}, b);
        l->addComponent<Text>()->text = label;
        return b;
    }
    Text* text(const std::string& name, Rect r, const std::string& s) {
        auto* t = element(name, r)->addComponent<Text>();
        t->text = s;
        return t;
    }
    std::vector<std::string> report() {
        std::vector<std::string> out;
        for (const auto& p : auditLayout(eng))
            out.push_back(p.describe());
        return out;
    }
};

TEST_F(Audit, ATidyCanvasHasNoProblems) {
    button("Play", {100, 100, 200, 50});
    button("Quit", {100, 150, 200, 50}); // touching edges
    text("Title", {100, 20, 400, 40}, "SHOWCASE");
    element("Panel", {0, 0, 1280, 720}); // a plain panel is no control
    // This text lies on top of the Play button but has nothing to draw, so the audit does not list
    // it.
    text("Empty", {120, 110, 50, 20}, "");
    element("Volume", {400, 100, 300, 20})->addComponent<Slider>();
    EXPECT_TRUE(report().empty()) << ::testing::PrintToString(report());
}

TEST_F(Audit, OverlapsOffScreenControlsAndOverflowingTextAreListed) {
    button("Play", {100, 100, 200, 50});
    // Play covers x 100 to 300 and y 100 to 150, so this one cuts into it by 50 by 30. Next ends
    // at 1200 + 140 = 1340, past the width of 1280.
    button("Quit", {250, 120, 200, 50});
    button("Next", {1200, 20, 140, 40});
    text("Hint", {500, 300, 60, 20}, "a hint far too long for its box");
    button("Tiny", {600, 400, 20, 20}, "Label too long");
    const auto problems = auditLayout(eng);
    std::vector<std::pair<LayoutProblem::Kind, std::string>> seen;
    for (const auto& p : problems)
        seen.emplace_back(p.kind, p.object + (p.other.empty() ? "" : " / " + p.other));
    using K = LayoutProblem::Kind;
    const std::vector<std::pair<K, std::string>> expected = {
        {K::Overlap, "Canvas/Play / Canvas/Quit"},
        {K::OffScreen, "Canvas/Next"},
        {K::TextOverflow, "Canvas/Hint"},
        {K::TextOverflow, "Canvas/Tiny/Label"},
    };
    for (const auto& e : expected)
        EXPECT_NE(std::find(seen.begin(), seen.end(), e), seen.end()) << e.second;
    // With all four distinct entries found, an equal count rules out extra ones, such as the same
    // overlap listed again as Quit / Play. The order of the list is left open.
    EXPECT_EQ(problems.size(), expected.size()) << ::testing::PrintToString(report());
}

TEST_F(Audit, WrappingAndScalingDecideWhetherTextFits) {
    Text* t = text("Hint", {20, 20, 120, 60}, "three short words and more");
    ASSERT_EQ(report().size(), 1u);
    // On one line the text is wider than 120; broken into lines it fits the height of 60.
    t->wrap = true;
    EXPECT_TRUE(report().empty()) << ::testing::PrintToString(report());
    // Scaled up the text grows with its box, so it still fits on a 4K screen.
    eng.system<RenderSystem>()->setScreenSize(3840, 2160);
    EXPECT_TRUE(report().empty()) << ::testing::PrintToString(report());
}

TEST_F(Audit, HiddenControlsAndPortraitPlacementsAreHonoured) {
    button("Play", {100, 100, 200, 50});
    SceneObject* quit = button("Quit", {150, 110, 200, 50});
    quit->setActive(false);
    EXPECT_TRUE(report().empty());
    quit->setActive(true);
    auto* rt = quit->getComponent<RectTransform>();
    rt->portrait = PortraitPlacement{};
    rt->portrait->anchoredPosition = Vector2{100, 300};
    // At 1280x720 the portrait position is not in use, so Quit still overlaps Play. At 720x1280 it
    // moves to y = 300, well below Play's lower edge at 150.
    ASSERT_EQ(report().size(), 1u);
    eng.system<RenderSystem>()->setScreenSize(720, 1280);
    EXPECT_TRUE(report().empty()) << ::testing::PrintToString(report());
}

} // namespace
