#include "engine/core/SystemRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/JsonContent.h"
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

TEST_P(SceneLayout, HasNoLayoutProblems) {
    const Case& c = GetParam();
    testing_support::TestEngine eng(7);
    eng.setContent(std::make_unique<engine::JsonContent>(assetsFolder()));
    engine::SystemRegistry::instance().installAll(eng);
    eng.system<engine::RenderSystem>()->setScreenSize(c.screen.width, c.screen.height);
    eng.scenes().loadScene(c.scene);
    // Long enough for panels that fill in over the first frames (the customiser's lists).
    eng.frames(90);
    ASSERT_EQ(eng.scene().name(), c.scene);
    std::string report;
    const auto problems = engine::auditLayout(eng);
    for (const auto& p : problems)
        report += "\n  " + p.describe();
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << report;
}

INSTANTIATE_TEST_SUITE_P(BuildOrder, SceneLayout, testing::ValuesIn(cases()), caseName);

} // namespace
