#pragma once

#include "engine/platform/GlContext.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testing_support {

/// An engine that draws with the GL backend on a headless context. There is no skipping: a
/// machine that cannot make the context fails these tests and says why.
struct GlFixture : ::testing::Test {
    static constexpr int Width = 160;
    static constexpr int Height = 120;

    std::unique_ptr<engine::GlContext> context;
    std::unique_ptr<engine::GlBackend> backend;
    TestEngine eng;
    engine::RenderSystem* render = nullptr;
    std::vector<engine::Color32> pixels;

    void SetUp() override {
        context = engine::createHeadlessGlContext();
        backend = std::make_unique<engine::GlBackend>(engine::Folders::processDefaults().assets);
        render = &eng.addSystem(std::make_unique<engine::RenderSystem>(eng));
        render->setBackend(backend.get());
        render->setScreenSize(Width, Height);
    }
    void TearDown() override {
        // Pictures of the last frame help when a tolerance fails; SHOWCASE_TEST_PICTURES keeps them.
        if (const char* dir = std::getenv("SHOWCASE_TEST_PICTURES"); dir && !pixels.empty()) {
            std::filesystem::create_directories(dir);
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            engine::writePng(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + ".png",
                             pixels, Width, Height);
        }
        eng.scenes();
        backend.reset();
        context.reset();
    }

    engine::Camera* addCamera(engine::Vector3 position, engine::Color background = {0, 0, 0, 1}) {
        engine::SceneObject* o = eng.createObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().setPosition(position);
        auto* cam = o->addComponent<engine::Camera>();
        cam->clearFlags = engine::ClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }
    /// Steps a frame and reads the screen.
    void frame() {
        eng.frames(1);
        int w = 0, h = 0;
        pixels = backend->readScreen(w, h);
        ASSERT_EQ(w, Width);
        ASSERT_EQ(h, Height);
    }
    /// Pixel at x, y from the bottom-left.
    engine::Color32 at(int x, int y) const {
        return pixels.at(static_cast<size_t>(y) * Width + static_cast<size_t>(x));
    }
    engine::Color32 at(engine::Vector3 screen) const {
        return at(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    static int brightness(engine::Color32 c) { return c.r + c.g + c.b; }
    static int distance(engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
};

} // namespace testing_support
