#pragma once

#include "engine/core/Behaviour.h"

namespace avatar {

/// Turns its object slowly about the vertical axis, so a shown avatar is seen from all sides.
class Turntable : public engine::Behaviour {
public:
    float degreesPerSecond = 12.0f;
    bool spinning = true;

    void Toggle() { spinning = !spinning; }
    void onFrame() override;
};

} // namespace avatar
