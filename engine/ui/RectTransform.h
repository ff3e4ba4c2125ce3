#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

/// Where a UI element sits on the screen: anchors as fractions of the parent's rectangle
/// (0..1, from the top-left), an offset of the pivot from the anchors and a size in pixels.
/// With anchorMin = anchorMax the element keeps its size; with them apart it stretches by
/// sizeDelta more than the anchored area.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point of the element that anchoredPosition places, as fractions of its size.
    Vector2 pivot{0.5f, 0.5f};
    /// Pixels from the anchor point to the pivot (x right, y down).
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 30};

    /// The rectangle in screen pixels from the top-left, within its parent's (or the screen's).
    Rect screenRect() const;
    /// The rectangle inside a given parent rectangle.
    Rect rectIn(const Rect& parent) const;
};

} // namespace engine
