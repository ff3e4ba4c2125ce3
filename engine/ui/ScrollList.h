#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;
class VerticalLayout;

/// A viewport over a taller list: its object's rectangle shows a window onto `content` (a
/// child with a VerticalLayout), moved by the mouse wheel over the viewport or by dragging it
/// up and down with the mouse or a finger. Rows outside the window are hidden, so they neither
/// draw over the rest of the screen nor take clicks.
class ScrollList : public Behaviour {
public:
    /// The list that scrolls; the object's first child when left empty.
    Handle<VerticalLayout> content;
    /// Canvas units per wheel notch.
    float wheelStep = 60.0f;
    /// Canvas units a press must move vertically before it scrolls instead of clicking.
    float dragThreshold = 8.0f;

    /// Canvas units scrolled from the top, 0..maxScroll().
    float scroll() const { return scroll_; }
    void setScroll(float pixels);
    float maxScroll() const;
    /// Whether a press is scrolling the list now.
    bool dragging() const { return dragging_; }

    void onFirstFrame() override;
    void onFrame() override;
    void onAfterFrame() override;

private:
    VerticalLayout* list();
    /// The pointer in top-left pixels, whether it is pressed, and whether it was pressed this frame.
    bool pointer(Vector2& pos, bool& held, bool& began) const;
    void apply();

    float scroll_ = 0.0f;
    bool tracking_ = false;
    bool dragging_ = false;
    Vector2 pressAt_, lastAt_;
};

} // namespace engine
