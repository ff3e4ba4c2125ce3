#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <string>

namespace engine {

class Engine;
class OverlayPainter;

/// The kind of GUI pass running now. Every frame has a Layout pass, one pass per input event of
/// the frame, and a Repaint pass; controls answer input only in its own pass and draw only in
/// Repaint, so a click acts exactly once.
enum class GuiEventType { Layout, MouseDown, MouseDrag, MouseUp, KeyDown, Repaint };

/// Immediate-mode controls for onGuiPass. Rectangles are screen pixels from the top-left corner.
class Gui {
public:
    /// Pixel size of control text.
    static constexpr int FontSize = 16;

    /// The GUI of the engine's UI system; throws EngineError without one.
    static Gui& of(Engine& engine);

    /// Controls drawn while false are greyed and ignore input.
    bool enabled = true;

    GuiEventType eventType() const { return type_; }
    /// Pointer position of this pass, pixels from the top-left.
    Vector2 mousePosition() const { return mouse_; }

    /// True in the one pass where a press that began on this button is released over it.
    bool button(const Rect& r, const std::string& label);
    void label(const Rect& r, const std::string& text);
    /// The text after this pass's editing (typing while it has the keyboard focus).
    std::string textField(const Rect& r, const std::string& text);
    /// The value after this pass's dragging, in [left, right].
    float horizontalSlider(const Rect& r, float value, float left, float right);
    /// The state after this pass's click.
    bool toggle(const Rect& r, bool value, const std::string& label);
    /// A plain box with a title (drawn behind later controls).
    void box(const Rect& r, const std::string& title = "");

    /// Starts a pass (the UI system calls it); `typed` and `backspace` feed KeyDown passes.
    void beginPass(GuiEventType type, Vector2 mouse, OverlayPainter* painter, const std::string& typed = "",
                   bool backspace = false);
    void endPass();
    /// True when the last pointer event of the frame landed on a control.
    bool pointerOverControl() const { return overControl_; }

private:
    int nextId() { return ++idCounter_; }
    /// The press-then-release protocol of a clickable control: true in the input pass where a
    /// press that began on control `id` is released over it.
    bool pressAndRelease(int id, bool inside);
    bool inputPass() const { return type_ != GuiEventType::Layout && type_ != GuiEventType::Repaint; }
    Color textColor() const;

    GuiEventType type_ = GuiEventType::Layout;
    Vector2 mouse_;
    OverlayPainter* painter_ = nullptr;
    std::string typed_;
    bool backspace_ = false;
    bool used_ = false;
    bool overControl_ = false;
    int idCounter_ = 0;
    int active_ = 0;
    int keyboard_ = 0;
};

} // namespace engine
