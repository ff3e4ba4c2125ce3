#include "engine/core/SystemRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/JsonContent.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutAudit.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Every scene of the build order, laid out on a portrait phone, the reference screen, full HD
// and 4K, has no overlapping controls, no control off the screen and no text too big for its
// place. (The web view's page is a native view over the scene, not part of its canvas.)
namespace {

struct Screen {
    int width, height;
};
const Screen Screens[] = {{720, 1280}, {1280, 720}, {1920, 1080}, {3840, 2160}};

std::string assetsFolder() {
    const char* assets = std::getenv("SHOWCASE_ASSETS");
    return assets ? assets : "assets";
}

struct Case {
    std::string scene;
    Screen screen;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.scene << " at " << c.screen.width << " x " << c.screen.height;
}

std::vector<Case> cases() {
    std::vector<Case> out;
    engine::JsonContent content(assetsFolder());
    for (const auto& entry : content.buildOrder())
        for (const Screen& s : Screens)
            out.push_back({entry.name, s});
    return out;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.scene + "_" + std::to_string(info.param.screen.width) + "x" +
           std::to_string(info.param.screen.height);
}

struct SceneLayout : testing::TestWithParam<Case> {};

/// The scene of a case loaded on its screen and run until its panels have filled in.
void load(testing_support::TestEngine& eng, const Case& c) {
    eng.setContent(std::make_unique<engine::JsonContent>(assetsFolder()));
    engine::SystemRegistry::instance().installAll(eng);
    eng.system<engine::RenderSystem>()->setScreenSize(c.screen.width, c.screen.height);
    eng.scenes().loadScene(c.scene);
    // Long enough for panels that fill in over the first frames (the customiser's lists).
    eng.frames(90);
}

std::string report(engine::Engine& eng) {
    std::string out;
    for (const auto& p : engine::auditLayout(eng))
        out += "\n  " + p.describe();
    return out;
}

TEST_P(SceneLayout, HasNoLayoutProblems) {
    testing_support::TestEngine eng(7);
    load(eng, GetParam());
    ASSERT_EQ(eng.scene().name(), GetParam().scene);
    EXPECT_EQ(report(eng), "");
}

INSTANTIATE_TEST_SUITE_P(BuildOrder, SceneLayout, testing::ValuesIn(cases()), caseName);

/// The customiser's picker filled by each slot and colour button in turn: the generated
/// entries fit their panel too.
struct CustomizerPickerLayout : testing::TestWithParam<Screen> {};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}

TEST_P(CustomizerPickerLayout, EveryFilledPickerHasNoLayoutProblems) {
    testing_support::TestEngine eng(7);
    load(eng, {"Customizer", GetParam()});
    engine::SceneObject* slots = eng.scene().find("Canvas/Wardrobe/Slots/Content");
    ASSERT_TRUE(slots);
    std::vector<engine::Handle<engine::Button>> buttons;
    for (engine::Transform* t : slots->transform().children())
        if (auto* b = t->sceneObject().getComponent<engine::Button>()) buttons.emplace_back(b);
    ASSERT_GT(buttons.size(), 4u);
    engine::SceneObject* picker = eng.scene().find("Canvas/Picker/Entries/Content");
    ASSERT_TRUE(picker);
    for (auto& b : buttons) {
        if (!b) continue;
        const std::string name = b->sceneObject().name;
        // Clicked as scripts do, also when the list has scrolled it out of sight.
        b->click();
        eng.frames(3);
        EXPECT_GT(picker->transform().children().size(), 1u) << name << " fills the picker";
        EXPECT_EQ(report(eng), "") << "after " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CustomizerPickerLayout, testing::ValuesIn(Screens),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
