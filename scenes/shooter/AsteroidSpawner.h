#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Timer.h"

namespace showcase {

/// Keeps a small field of drifting rocks: after a random first delay, makes a rock from one of
/// three templates in every frame in which at most two objects tagged "Asteroid" exist.
class AsteroidSpawner : public engine::Behaviour {
public:
    static constexpr float MinSpawnDelay = 1.0f; ///< seconds
    static constexpr float MaxSpawnDelay = 2.0f; ///< seconds

    void onFirstFrame() override;
    void onFrame() override;

private:
    void SpawnRock();
    void SpawnAsteroid1();
    void SpawnAsteroid2();
    void SpawnAsteroid3();
    void spawnAsteroid(const char* templateName);

    engine::Handle<engine::Timer> spawnTimer;
};

} // namespace showcase
