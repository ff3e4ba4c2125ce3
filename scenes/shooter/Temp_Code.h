#pragma once

#include "engine/core/Behaviour.h"

namespace showcase {

/// Moves its object with W, A, S and D by a fixed step per frame along its own axes.
class Temp_Code : public engine::Behaviour {
public:
    /// Units per frame (not scaled by frame time).
    static constexpr float StepUnits = 0.1f;

    void onFrame() override;
};

} // namespace showcase
