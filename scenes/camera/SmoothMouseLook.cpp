/*
 * Adds mouse movement to a decaying turn speed and turns the object by it each frame, button held
 * or not.
 */
#include "scenes/camera/SmoothMouseLook.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace showcase {

namespace {
const auto reg = engine::ComponentType<SmoothMouseLook>("SmoothMouseLook");
}

void SmoothMouseLook::onFrame() {
    engine::Input& in = engine().input();
    float dx = 0, dy = 0;
    if (in.getMouseButton(LookButton)) {
        dx = in.getAxis("Mouse X");
        dy = in.getAxis("Mouse Y");
    }
    // Damping scales new input too: a steady dx of 1 gives 0.9, then 1.71, and levels off at 9.
    mouseAccel = (mouseAccel + engine::Vector3{dx, -dy, 0}) * Damping;
    engine::Transform& t = transform();
    t.rotate(t.up(), mouseAccel.x, engine::Space::World);
    t.rotate(t.right(), mouseAccel.y, engine::Space::World);
}

} // namespace showcase
