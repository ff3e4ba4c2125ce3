#pragma once

#include "engine/core/Behaviour.h"

namespace showcase {

/// Scrolls the main texture of its renderer's material in every physics step (flowing lava).
class LavaAnimator : public engine::Behaviour {
public:
    /// Texture-coordinate units per second.
    float speedX = 1000.0f;
    float speedY = 1000.0f;

    void onFirstFrame() override;
    void onPhysicsStep() override;

private:
    float curX = 0.0f, curY = 0.0f;
};

} // namespace showcase
