#pragma once

#include "engine/platform/GlContext.h"

#include <memory>
#include <string>

namespace engine {

class Input;

/// A desktop window with an OpenGL ES 3 context; keyboard, mouse (buttons, motion as the mouse
/// axes, wheel) and touch events become Input events.
class SdlWindow : public GlContext {
public:
    /// Opens a window; throws EngineError saying why when there is no display or no GL ES 3.
    SdlWindow(const std::string& title, int width, int height);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void makeCurrent() override;
    /// Moves the pending window events into `input`; false once the window was closed.
    bool pumpEvents(Input& input);
    void swapBuffers();
    /// Drawable size in pixels.
    int width() const;
    int height() const;
    /// True when a display seems reachable (DISPLAY or WAYLAND_DISPLAY set).
    static bool displayAvailable();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine
