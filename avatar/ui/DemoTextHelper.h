#pragma once

#include "engine/core/Behaviour.h"

namespace avatar {

/// Shows or hides an explanation panel from a UI control.
class DemoTextHelper : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> Panel;

    void Activate(bool active);
    void Show() { Activate(true); }
    void Hide() { Activate(false); }
};

} // namespace avatar
