#pragma once

#include "engine/core/Behaviour.h"

namespace showcase {

/// Flies a launched missile on along its forward axis, so that a ship further away than the
/// launch step still gets reached; a missile that meets nothing is removed after its lifetime.
class MissileFlight : public engine::Behaviour {
public:
    /// Units per second along the missile's own forward axis.
    float speed = 90.0f;
    float lifetimeSeconds = 3.0f;

    void onFirstFrame() override;
    void onFrame() override;
};

} // namespace showcase
