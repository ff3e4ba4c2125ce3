/*
 * Schedules its object's removal in the first frame, then moves it by speed times frame time in
 * each frame; the defaults give a range of about 90 * 3 = 270 units.
 */
#include "scenes/shooter/MissileFlight.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace showcase {

namespace {
const auto reg = engine::ComponentType<MissileFlight>("MissileFlight")
                     .field("speed", &MissileFlight::speed)
                     .field("lifetimeSeconds", &MissileFlight::lifetimeSeconds);
}

void MissileFlight::onFirstFrame() {
    engine().destroy(&sceneObject(), lifetimeSeconds);
}

void MissileFlight::onFrame() {
    transform().translate(0, 0, speed * engine().time().deltaTime());
}

} // namespace showcase
