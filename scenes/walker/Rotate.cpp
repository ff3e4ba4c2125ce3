/*
 * Sums its own yaw from 0 and sets the rotation from that sum, so the object's initial rotation is
 * not taken into account.
 */
#include "scenes/walker/Rotate.h"

#include "engine/core/ComponentRegistry.h"

namespace showcase {

static const auto reg = engine::ComponentType<Rotate>("Rotate").field("speed", &Rotate::speed);

void Rotate::onPhysicsStep() {
    yRotataion += speed;
    transform().setRotation(engine::Quaternion::euler(0, yRotataion, 0));
}

} // namespace showcase
