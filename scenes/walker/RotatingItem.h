#pragma once

#include "engine/core/Behaviour.h"

namespace showcase {

/// Spins its object about its own vertical axis at a fixed rate.
class RotatingItem : public engine::Behaviour {
public:
    static constexpr float DegreesPerSecond = 150.0f;

    void onFrame() override;
};

} // namespace showcase
