/*
 * Copies the position of cameraObj to its own transform in each frame and leaves its own rotation
 * as it was.
 */
#include "scenes/shooter/ChangPositionMissileSpawn.h"

#include "engine/core/ComponentRegistry.h"

namespace showcase {

static const auto reg = engine::ComponentType<ChangPositionMissileSpawn>("ChangPositionMissileSpawn")
                            .field("cameraObj", &ChangPositionMissileSpawn::cameraObj);

void ChangPositionMissileSpawn::onFrame() {
    transform().setPosition(cameraObj->transform().position());
}

} // namespace showcase
