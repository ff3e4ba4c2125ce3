#pragma once

#include "engine/core/Component.h"

namespace engine {

/// The root of a retained UI: every UI element below it is drawn over the scene each frame, in
/// hierarchy order (later siblings on top); canvases draw in sortingOrder.
class Canvas : public Component {
public:
    bool enabled = true;
    int sortingOrder = 0;
};

} // namespace engine
