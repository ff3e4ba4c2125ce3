#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace showcase {

/// Steps the main camera 5 units along its own axes; the four operations are bound to buttons.
class CameraMovementShip : public engine::Behaviour {
public:
    /// World units per press.
    static constexpr float StepUnits = 5.0f;

    void MoveCameraForwardAlong_z();
    void MoveCameraBackwardAlong_z();
    void MoveCameraForwardAlong_x();
    void MoveCameraBackwardAlong_x();

private:
    void moveMainCamera(engine::Vector3 localStep);
};

} // namespace showcase
