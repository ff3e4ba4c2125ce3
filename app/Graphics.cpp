/*
 * Chooses between a window and an offscreen GL context once, at construction, and builds the GL
 * backend that draws into it. attach lends that backend to an engine's render system as a raw
 * pointer, so this object must outlive the engine's use of it. Each frame then runs beginFrame,
 * the engine's step and endFrame, and screenshot reads the pixels back from the same backend.
 */
#include "app/Graphics.h"

#include "engine/core/Engine.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"

#include <ostream>

namespace showcase {

Graphics::Graphics(const Options& options, std::ostream& err)
    : width_(options.width), height_(options.height) {
    if (options.window && !engine::SdlWindow::displayAvailable())
        throw engine::EngineError("--window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set");
    // With neither option set, a display leads to a window attempt, and a failed attempt falls
    // through to the offscreen context; with --window the failure is rethrown instead.
    if (!options.headless && (options.window || engine::SdlWindow::displayAvailable())) {
        try {
            window_ = std::make_unique<engine::SdlWindow>("Showcase", width_, height_);
        } catch (const engine::EngineError& e) {
            if (options.window) throw;
            err << "showcase: " << e.what() << "; rendering offscreen instead.\n";
        }
    }
    if (!window_) headless_ = engine::createHeadlessGlContext();
    // Built last because GL calls need a context to exist already.
    backend_ = std::make_unique<engine::GlBackend>(engine::Folders::processDefaults().assets);
}

Graphics::~Graphics() {
    // GL objects go before their context.
    backend_.reset();
    headless_.reset();
    window_.reset();
}

void Graphics::attach(engine::Engine& engine) {
    auto* render = engine.system<engine::RenderSystem>();
    if (!render) throw engine::EngineError("the app has no render system linked");
    render->setBackend(backend_.get());
    render->setScreenSize(window_ ? window_->width() : width_, window_ ? window_->height() : height_);
}

bool Graphics::beginFrame(engine::Engine& engine) {
    if (!window_) return true;
    const bool open = window_->pumpEvents(engine.input());
    // The size is followed even in the frame that reports the close. A window with a zero side
    // leaves the previous screen size in force.
    if (auto* render = engine.system<engine::RenderSystem>())
        if (window_->width() > 0 && window_->height() > 0)
            render->setScreenSize(window_->width(), window_->height());
    return open;
}

void Graphics::endFrame() {
    if (!window_) return;
    backend_->presentToWindow(window_->width(), window_->height());
    window_->swapBuffers();
}

void Graphics::screenshot(const std::string& file) {
    int w = 0, h = 0;
    auto pixels = backend_->readScreen(w, h);
    if (pixels.empty()) throw engine::EngineError("no frame has been drawn to write to '" + file + "'");
    // The picture is opaque whatever alpha the last pass left.
    for (auto& p : pixels)
        p.a = 255;
    engine::writePng(file, pixels, w, h);
}

} // namespace showcase
