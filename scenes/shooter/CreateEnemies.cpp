/*
 * Adds up frame time until a check is due, then logs the number of enemies and decides whether a
 * wave comes. CreateEnemiesFunc makes one ship per call, at a point drawn anew each time.
 */
#include "scenes/shooter/CreateEnemies.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

#include <sstream>

namespace showcase {

static const auto reg = engine::ComponentType<CreateEnemies>("CreateEnemies");

void CreateEnemies::onFrame() {
    engine::Engine& e = engine();
    noOfEnemiesPresent = static_cast<float>(e.findWithTag("Enemy").size());
    elapsedRespawnSeconds += e.time().deltaTime();
    if (elapsedRespawnSeconds < totalRespawnSeconds) return;
    // The reset comes before the wave test, so a refused wave waits another full period.
    elapsedRespawnSeconds = 0.0f;
    std::ostringstream line;
    line << "No of Enemies currently in gameworld are: " << noOfEnemiesPresent;
    e.log().info(line.str());
    // With 3 enemies left the test lets the wave through and 9 are then present; with 4 left
    // nothing is created at this check.
    if (static_cast<int>(e.findWithTag("Enemy").size()) > MaxEnemiesForWave) return;
    for (int i = 0; i < WaveSize; ++i) {
        CreateEnemiesFunc();
        e.log().info("Enemies Created!!!");
    }
}

void CreateEnemies::CreateEnemiesFunc() {
    engine::Random& random = engine().random();
    const float x = random.range(-40.0f, 27.0f);
    const float y = random.range(10.0f, 19.6f);
    const float z = random.range(-1.9f, -58.0f);
    engine().instantiate("Enemy_Spaceship", {x, y, z}, engine::Quaternion::identity());
}

} // namespace showcase
