#pragma once

#include "engine/anim/Animation.h"
#include "engine/platform/AppFolders.h"
#include "engine/platform/WebViewSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "scenes/web/WebViewScript.h"
#include "tests/scenes/web/LocalHttpServer.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace testing_support {

/// An engine with the web view, GUI and render systems (no drawing), a status text with an
/// animation, packaged-assets and data folders of its own, and a local HTTP server.
struct WebFixture : ::testing::Test {
    /// Wall-clock seconds a wait for the web engine may take before the test fails.
    static constexpr double WaitSeconds = 30.0;

    TestEngine eng;
    LocalHttpServer server;
    std::filesystem::path root, packaged, data;
    engine::Text* status = nullptr;
    engine::Animation* statusAnimation = nullptr;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("web-test-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(root);
        packaged = root / "packaged";
        data = root / "data with space";
        std::filesystem::create_directories(packaged);
        std::filesystem::create_directories(data);
        eng.folders().packaged = packaged.string();
        eng.folders().data = data;
        eng.addSystem(std::make_unique<engine::RenderSystem>(eng));
        eng.addSystem(std::make_unique<engine::WebViewSystem>(eng));
        eng.addSystem(std::make_unique<engine::UiSystem>(eng));
        engine::SceneObject* s = eng.createObject("Status");
        status = s->addComponent<engine::Text>();
        statusAnimation = s->addComponent<engine::Animation>();
        statusAnimation->playAutomatically = false;
        engine::AnimationClip pulse;
        pulse.name = "pulse";
        pulse.length = 0.5f;
        pulse.scale = {{0, 1.2f, 1.2f, 1}, {0.5f, 1, 1, 1}};
        statusAnimation->clips = {pulse};
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    template <class Script = showcase::WebViewScript> Script& addScript(const std::string& url) {
        auto* script = eng.createObject("WebPage")->addComponent<Script>();
        script->Url = url;
        script->status = status;
        return *script;
    }
    /// Steps frames until `done` holds; false when the wall-clock limit passed first.
    bool stepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(WaitSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            eng.frames(1);
        }
        return true;
    }
    bool stepUntilLogged(const std::string& part, int times = 1) {
        return stepUntil([&] { return eng.log().countContaining(part) >= times; });
    }
    /// A click of the left button at a point in pixels from the top-left of the 1280x720 screen.
    void click(float x, float y) {
        const engine::Vector2 at{x, 720 - y};
        eng.mouseMove(at);
        eng.mouseDown(0, at);
        eng.frames(1);
        eng.mouseUp(0, at);
        eng.frames(1);
    }
    void writePackaged(const std::string& name, const std::string& text) {
        std::ofstream(packaged / name, std::ios::binary) << text;
    }
    static std::string readFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

} // namespace testing_support
