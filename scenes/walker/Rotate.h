#pragma once

#include "engine/core/Behaviour.h"

namespace showcase {

/// Turns its object about the world's vertical axis by `speed` degrees every physics step; the
/// rotation it sets replaces any other.
class Rotate : public engine::Behaviour {
public:
    /// Degrees per physics step.
    float speed = 0.0f;

    void onPhysicsStep() override;

private:
    float yRotataion = 0.0f;
};

} // namespace showcase
