/*
 * Turns four parameterless operations, registered by name, into fixed steps for the main camera.
 * Each one only picks an axis and a sign; moveMainCamera does the lookup and the move. No position
 * is stored here, so a step adds to wherever the camera is at that moment.
 */
#include "scenes/shooter/CameraMovementShip.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace showcase {

static const auto reg =
    engine::ComponentType<CameraMovementShip>("CameraMovementShip")
        .operation("MoveCameraForwardAlong_z", &CameraMovementShip::MoveCameraForwardAlong_z)
        .operation("MoveCameraBackwardAlong_z", &CameraMovementShip::MoveCameraBackwardAlong_z)
        .operation("MoveCameraForwardAlong_x", &CameraMovementShip::MoveCameraForwardAlong_x)
        .operation("MoveCameraBackwardAlong_x", &CameraMovementShip::MoveCameraBackwardAlong_x);

void CameraMovementShip::MoveCameraForwardAlong_z() {
    moveMainCamera({0, 0, StepUnits});
}
void CameraMovementShip::MoveCameraBackwardAlong_z() {
    moveMainCamera({0, 0, -StepUnits});
}
void CameraMovementShip::MoveCameraForwardAlong_x() {
    moveMainCamera({StepUnits, 0, 0});
}
void CameraMovementShip::MoveCameraBackwardAlong_x() {
    moveMainCamera({-StepUnits, 0, 0});
}

// The camera is looked up on each call, so a change of main camera takes effect at the next press.
// The step is in the camera's own space: after a 90 degree yaw, a z step runs along the world's x
// axis.
void CameraMovementShip::moveMainCamera(engine::Vector3 localStep) {
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) throw engine::MissingReferenceError("there is no main camera");
    camera->transform().translate(localStep, engine::Space::Self);
}

} // namespace showcase
