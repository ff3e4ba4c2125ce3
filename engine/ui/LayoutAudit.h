#pragma once

#include "engine/math/Rect.h"

#include <string>
#include <vector>

namespace engine {

class Engine;

/// One fault of a laid-out retained UI.
struct LayoutProblem {
    enum class Kind {
        /// Two controls cover each other (neither inside the other).
        Overlap,
        /// A control lies partly or wholly outside the screen.
        OffScreen,
        /// A text needs more room than its rectangle gives it.
        TextOverflow,
    };
    Kind kind;
    /// The object's path in the scene.
    std::string object;
    /// The other control of an overlap; empty otherwise.
    std::string other;
    /// The object's rectangle in screen pixels.
    Rect rect;
    /// What the text needs, in pixels (text overflows only).
    Vector2 needed;

    /// One line for a report.
    std::string describe() const;
};

/// Lists the problems of every drawn canvas of the engine's scene as laid out on its screen now.
/// Controls are the buttons, sliders and toggles, and the texts that are not part of one; an
/// empty text takes no room. Rectangles that only touch, or overlap by less than half a pixel,
/// are no problem.
std::vector<LayoutProblem> auditLayout(Engine& engine);

} // namespace engine
