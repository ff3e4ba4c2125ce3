#pragma once

#include "app/Options.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class Engine;
class GlBackend;
class GlContext;
class SdlWindow;
} // namespace engine

namespace showcase {

/// Where the app's pictures go: a window where a display exists (unless headless), otherwise
/// an offscreen EGL context; either way drawn by the GL backend.
class Graphics {
public:
    /// Throws engine::EngineError saying why when no GL context at all can be made, or when a
    /// window was insisted on and none opens.
    Graphics(const Options& options, std::ostream& err);
    ~Graphics();

    bool windowed() const { return window_ != nullptr; }
    /// Draws the engine's frames from now on.
    void attach(engine::Engine& engine);
    /// Takes the window's events into the engine and follows its size; false once it is closed.
    bool beginFrame(engine::Engine& engine);
    /// Shows the frame in the window.
    void endFrame();
    /// Writes the last frame as a PNG; throws EngineError naming the file when it cannot.
    void screenshot(const std::string& file);

private:
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::GlContext> headless_;
    std::unique_ptr<engine::GlBackend> backend_;
    int width_, height_;
};

} // namespace showcase
