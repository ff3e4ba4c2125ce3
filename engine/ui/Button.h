#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace engine {

/// A push button: a press that is released over it is a click, which raises onClick and calls
/// the listeners bound in scene data.
class Button : public Selectable {
public:
    Event<> onClick;
    /// Listeners from scene data, called after onClick's.
    std::vector<PersistentCall> onClickCalls;

    /// Clicks the button as a pointer would (nothing when not interactable).
    void click();
    void pointerUp(float x, bool inside) override;
};

} // namespace engine
