#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/OverlayPainter.h"

#include <chrono>
#include <deque>

namespace engine {

class Engine;

/// The frame's GUI: retained canvases (input, then drawing), then the immediate-mode passes
/// (layout, one per input event, repaint) of every behaviour's onGuiPass, then the frame-time
/// readout that F3 toggles. Draws through the render system's backend when there is one.
class UiSystem : public EngineSystem {
public:
    /// Key that shows and hides the frame-time readout.
    static constexpr KeyCode ReadoutKey = KeyCode::F3;

    explicit UiSystem(Engine& engine) : engine_(&engine), events_(engine) {}

    void guiPasses() override;
    void sceneUnloading(Scene& scene) override;

    Gui& gui() { return gui_; }
    EventSystem& eventSystem() { return events_; }
    bool readoutVisible() const { return readout_; }
    void setReadoutVisible(bool on) { readout_ = on; }
    /// The readout's text: mean frame time over the last second of frames, in ms, and the rate.
    std::string readoutText() const;
    /// Where the readout sits on a screen of this size, in pixels: the bottom-right corner, sized
    /// like a canvas of the default reference so that it reads the same on any screen.
    static Rect readoutRect(Vector2 screen);
    /// Its font size in pixels on a screen of this size.
    static int readoutFontSize(Vector2 screen);

private:
    void runPass(GuiEventType type, Vector2 mouse, const std::string& typed = "", bool backspace = false);
    void measureFrame();

    Engine* engine_;
    Gui gui_;
    EventSystem events_;
    OverlayPainter painter_;
    bool readout_ = false;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::deque<double> frameSeconds_;
    Vector2 lastMouse_;
};

} // namespace engine
