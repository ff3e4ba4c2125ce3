#pragma once

#include "engine/core/Behaviour.h"

namespace showcase {

/// Every five seconds, if at most three enemies are left, brings in a wave of six ships from the
/// "Enemy_Spaceship" template at random points of a fixed box.
class CreateEnemies : public engine::Behaviour {
public:
    /// Seconds between checks.
    static constexpr float totalRespawnSeconds = 5.0f;
    /// Ships per wave.
    static constexpr int WaveSize = 6;
    /// A wave comes only while at most this many enemies are left.
    static constexpr int MaxEnemiesForWave = 3;

    void onFrame() override;
    /// Creates one enemy ship.
    void CreateEnemiesFunc();

private:
    float elapsedRespawnSeconds = 0.0f;
    float noOfEnemiesPresent = 0.0f;
};

} // namespace showcase
