#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace showcase {

/// Turns its object steadily in its own axes, so that the effect samples have motion to show.
class Spinner : public engine::Behaviour {
public:
    /// Euler degrees per second.
    engine::Vector3 degreesPerSecond{0, 30, 0};
    void onFrame() override;
};

} // namespace showcase
