#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"
#include "engine/ui/OverlayPainter.h"

#include <chrono>

namespace engine {

class Engine;
class WebView;

/// Drives the engine's web views in the rendering step of each frame: hands pointer, wheel,
/// touch and key input over a page to that page, runs the web engine's pending work, runs the
/// views' handlers, and draws each visible page inside its margins over the scene (the GUI is
/// drawn after it, on top). While a page is busy (loading, running a script, owing its first
/// frame), a frame that took less wall-clock time than its frame time waits out the rest for
/// the web engine: a headless run with a fixed frame time then sees a page load in about the
/// simulated time it takes, as a window does.
class WebViewSystem : public EngineSystem {
public:
    explicit WebViewSystem(Engine& engine) : engine_(&engine) {}

    void render() override;
    void sceneUnloading(Scene& scene) override;

private:
    void routeInput(Vector2 screen);

    Engine* engine_;
    OverlayPainter painter_;
    /// The view that took the last press: it gets the keys, and the release of the press.
    WebView* focus_ = nullptr;
    bool pressed_ = false;
    Vector2 lastPointer_{-1, -1};
    std::chrono::steady_clock::time_point lastRender_{};
};

} // namespace engine
