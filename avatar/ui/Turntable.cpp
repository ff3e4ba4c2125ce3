/*
 * Spins its object about the world's vertical axis.
 */
#include "avatar/ui/Turntable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<Turntable>("Turntable")
                     .field("degreesPerSecond", &Turntable::degreesPerSecond)
                     .field("spinning", &Turntable::spinning)
                     .operation("Toggle", &Turntable::Toggle);
}

void Turntable::onFrame() {
    // Scaling by the frame time keeps the speed independent of the frame rate: at 12 degrees per
    // second a 0.5 second frame turns 6 degrees, and a full turn takes 30 seconds.
    if (spinning)
        transform().rotate({0, degreesPerSecond * engine().time().deltaTime(), 0}, engine::Space::World);
}

} // namespace avatar
