/*
 * Records the position of the first frame and returns the object there once its height drops below
 * floorY; a height equal to floorY does not count. Only the position is restored, not the
 * rotation.
 */
#include "scenes/walker/FallRespawn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace showcase {

namespace {
const auto reg = engine::ComponentType<FallRespawn>("FallRespawn").field("floorY", &FallRespawn::floorY);
}

void FallRespawn::onFirstFrame() {
    start = transform().position();
}

void FallRespawn::onFrame() {
    if (transform().position().y >= floorY) return;
    transform().setPosition(start);
    engine().log().info(sceneObject().name + " fell below the floor and is back at the start");
}

} // namespace showcase
