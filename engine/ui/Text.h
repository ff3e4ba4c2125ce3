#pragma once

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <string>

namespace engine {

enum class TextAlignment { Left, Center, Right };
NLOHMANN_JSON_SERIALIZE_ENUM(TextAlignment, {{TextAlignment::Left, "Left"},
                                             {TextAlignment::Center, "Center"},
                                             {TextAlignment::Right, "Right"}})

/// A retained UI text that behaviours write and the canvas draws every frame, in the
/// rectangle of its object's RectTransform (or the whole screen without one).
class Text : public Component {
public:
    bool enabled = true;
    std::string text;
    /// Canvas units (pixels at a canvas scale of 1).
    int fontSize = 14;
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::Left;
    /// Vertically centred in the rectangle when true, else at its top.
    bool middle = true;
    /// Breaks lines at spaces to fit the rectangle's width.
    bool wrap = false;

    /// Screen rectangle in pixels from the top-left.
    Rect rect() const;
    /// The font size in screen pixels: fontSize at the canvas's scale, at least 1.
    int pixelSize() const;
    /// The text as drawn: with the line breaks of wrapping when `wrap`.
    std::string shownText() const;
};

} // namespace engine
