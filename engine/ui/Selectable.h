#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

/// What buttons, sliders and toggles share: whether they take input and how they look in
/// each state. The event system drives them.
class Selectable : public Component {
public:
    bool interactable = true;
    Color normalColor{0.16f, 0.19f, 0.26f, 0.9f};
    Color highlightedColor{0.26f, 0.32f, 0.44f, 0.95f};
    Color pressedColor{0.10f, 0.40f, 0.62f, 1.0f};
    Color disabledColor{0.3f, 0.3f, 0.3f, 0.6f};

    /// The colour for the current state.
    Color stateColor(bool hovered, bool pressed) const {
        return !interactable ? disabledColor
               : pressed     ? pressedColor
               : hovered     ? highlightedColor
                             : normalColor;
    }

    /// Pointer pressed on it, at x pixels from the left of the screen.
    virtual void pointerDown(float /*x*/) {}
    /// Pointer moved while pressed.
    virtual void pointerDrag(float /*x*/) {}
    /// Pointer released; `inside` when over this element.
    virtual void pointerUp(float /*x*/, bool /*inside*/) {}
};

} // namespace engine
