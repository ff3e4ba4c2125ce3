#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"

namespace showcase {

/// Drives the player figure's state machine from the keyboard: walk with W, run with Left Shift
/// and W, turn with A and D (one degree per frame).
class PlayerAnimationStateController : public engine::Behaviour {
public:
    /// Local units stepped forward when walking starts and when running starts.
    static constexpr float WalkStepUnits = 1.0f;
    static constexpr float RunStepUnits = 5.0f;
    /// Degrees per frame (not scaled by frame time).
    static constexpr float TurnDegreesPerFrame = 1.0f;

    void onFirstFrame() override;
    void onFrame() override;

private:
    engine::Handle<engine::Animator> animator;
};

} // namespace showcase
