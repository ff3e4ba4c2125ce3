/*
 * Looks up the rigid body on its own object in the first frame for body() to return.
 */
#include "scenes/shooter/TempScriptBullet.h"

#include "engine/core/ComponentRegistry.h"

namespace showcase {

static const auto reg = engine::ComponentType<TempScriptBullet>("TempScriptBullet");

void TempScriptBullet::onFirstFrame() {
    rb = getComponent<engine::RigidBody>();
}

} // namespace showcase
