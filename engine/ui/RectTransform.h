#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <optional>

namespace engine {

/// One way of placing a UI element in its parent's rectangle, in canvas units.
struct RectPlacement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 30};

    /// The rectangle inside a parent rectangle.
    Rect rectIn(const Rect& parent) const;
};

/// The values that replace an element's own on a screen taller than wide; those left empty
/// keep the element's.
struct PortraitPlacement {
    std::optional<Vector2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

/// Where a UI element sits on the screen: anchors as fractions of the parent's rectangle
/// (0..1, from the top-left), an offset of the pivot from the anchors and a size, in the units
/// of its canvas (Canvas::scaleFactor() screen pixels each). With anchorMin = anchorMax the
/// element keeps its size; with them apart it stretches by sizeDelta more than the anchored area.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point of the element that anchoredPosition places, as fractions of its size.
    Vector2 pivot{0.5f, 0.5f};
    /// Canvas units from the anchor point to the pivot (x right, y down).
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 30};
    /// How the element sits on a portrait screen, when that differs.
    std::optional<PortraitPlacement> portrait;

    /// The placement on a landscape (false) or portrait (true) screen.
    RectPlacement placement(bool portraitScreen) const;
    /// The placement on the engine's screen now.
    RectPlacement activePlacement() const;
    /// Changes the placement on the engine's screen now, leaving the other orientation's alone
    /// (layout controllers drive their children through it).
    void setActivePlacement(const RectPlacement& p);

    /// The rectangle in canvas units from the canvas's top-left.
    Rect layoutRect() const;
    /// The rectangle in screen pixels from the top-left.
    Rect screenRect() const;
    /// The rectangle inside a given parent rectangle (same units).
    Rect rectIn(const Rect& parent) const { return activePlacement().rectIn(parent); }
    /// Screen pixels per canvas unit: its canvas's factor, 1 outside a canvas.
    float scaleFactor() const;
};

/// Whether a screen of this size lays out UI in portrait: taller than wide.
inline bool isPortrait(Vector2 screen) {
    return screen.y > screen.x;
}

} // namespace engine
