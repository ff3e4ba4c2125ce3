#pragma once

#include "engine/core/Behaviour.h"

namespace showcase {

/// Flies forward at 1 unit per second and turns about every 3.5 seconds, so that it patrols
/// back and forth over 3.5 units.
class SpaceShip_Bullet : public engine::Behaviour {
public:
    /// Units per second along the object's own forward axis.
    static constexpr float SpeedUnitsPerSecond = 1.0f;
    /// Seconds between half turns.
    static constexpr float TurnPeriodSeconds = 3.5f;

    void onFirstFrame() override;
    void onFrame() override;
    /// Waits, then adds 180 degrees to the world yaw, for ever.
    engine::Routine Move();
};

} // namespace showcase
