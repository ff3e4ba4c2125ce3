#include "scenes/shooter/AsteroidSpawner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace showcase {

static const auto reg = engine::ComponentType<AsteroidSpawner>("AsteroidSpawner");

void AsteroidSpawner::onFirstFrame() {
    spawnTimer = sceneObject().addComponent<engine::Timer>();
    spawnTimer->Duration(engine().random().range(MinSpawnDelay, MaxSpawnDelay));
    spawnTimer->Run();
}

void AsteroidSpawner::onFrame() {
    // A rock made this frame is counted from the next one, so at most three exist at a time.
    const size_t rocks = engine().findWithTag("Asteroid").size();
    if (rocks <= 2 && spawnTimer->Finished()) SpawnRock();
}

void AsteroidSpawner::SpawnRock() {
    switch (engine().random().range(0, 3)) {
    case 0:
        SpawnAsteroid1();
        break;
    case 1:
        SpawnAsteroid2();
        break;
    default:
        SpawnAsteroid3();
        break;
    }
}

void AsteroidSpawner::SpawnAsteroid1() {
    spawnAsteroid("Asteroid 1");
}
void AsteroidSpawner::SpawnAsteroid2() {
    spawnAsteroid("Asteroid 2");
}
void AsteroidSpawner::SpawnAsteroid3() {
    spawnAsteroid("Asteroid 3");
}

void AsteroidSpawner::spawnAsteroid(const char* templateName) {
    engine::Random& random = engine().random();
    // Drawn in this order; y runs from 8 down to -8.
    const float x = random.range(-28.5f, 32.6f);
    const float y = random.range(8.0f, -8.0f);
    const float z = random.range(-17.35f, -6.0f);
    engine().instantiate(templateName, {x, y, z}, engine::Quaternion::identity());
}

} // namespace showcase
