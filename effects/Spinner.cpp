/*
 * Turns the object on each frame by its rate times the frame's duration, so frame rate does not
 * change the speed.
 */
#include "effects/Spinner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace showcase {

namespace {
const auto reg =
    engine::ComponentType<Spinner>("Spinner").field("degreesPerSecond", &Spinner::degreesPerSecond);
}

void Spinner::onFrame() {
    transform().rotate(degreesPerSecond * engine().time().deltaTime());
}

} // namespace showcase
