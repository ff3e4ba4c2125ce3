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
    /// Pixels.
    int fontSize = 14;
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::Left;
    /// Vertically centred in the rectangle when true, else at its top.
    bool middle = true;

    /// Screen rectangle in pixels from the top-left.
    Rect rect() const;
};

} // namespace engine
