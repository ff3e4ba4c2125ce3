#pragma once

#include "effects/SineWave.h"
#include "engine/core/Behaviour.h"

namespace showcase {

/// Sets the phase of the SineWave filter on its object every frame through its property, so
/// that the wave runs across the picture instead of standing still.
class SineWaveAnimator : public engine::Behaviour {
public:
    /// Phase units (fractions of the picture) per second.
    float phaseSpeed = 0.25f;

    void onFirstFrame() override;
    void onFrame() override;

private:
    SineWave* wave = nullptr;
};

} // namespace showcase
