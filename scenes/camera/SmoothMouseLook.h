#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace showcase {

/// Turns its object with the mouse while the right button is held; the turn speed decays to
/// 90% each frame, so the view glides to rest after the mouse stops.
class SmoothMouseLook : public engine::Behaviour {
public:
    /// Fraction of the turn speed kept from one frame to the next.
    static constexpr float Damping = 0.9f;
    static constexpr int LookButton = 1;

    void onFrame() override;
    /// Degrees per frame: x about the camera's up axis, y about its right axis.
    engine::Vector3 turnSpeed() const { return mouseAccel; }
    void setTurnSpeed(engine::Vector3 v) { mouseAccel = v; }

private:
    engine::Vector3 mouseAccel;
};

} // namespace showcase
