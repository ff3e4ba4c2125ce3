/*
 * Turns its object by 150 degrees per second of frame time, a full turn in 2.4 seconds at any
 * frame rate.
 */
#include "scenes/walker/RotatingItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace showcase {

static const auto reg = engine::ComponentType<RotatingItem>("RotatingItem");

void RotatingItem::onFrame() {
    transform().rotate(0, DegreesPerSecond * engine().time().deltaTime(), 0);
}

} // namespace showcase
