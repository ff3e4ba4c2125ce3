#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace engine {

/// Runs an animation state machine: scripts set its bool parameters, and after the frame's
/// scripts it takes the first transition whose conditions hold (one per frame). Entering a state
/// that names a clip plays it on every Animation of this object and its children that has it.
class Animator : public Behaviour {
public:
    /// The machine; setting it resets parameters and state to its defaults.
    AnimatorController controller() const { return controller_; }
    void setController(AnimatorController c);

    /// The parameter's value; false (with a warning) for a name the machine does not have.
    bool getBool(const std::string& name) const;
    /// Sets a parameter; a name the machine does not have is ignored with a warning.
    void setBool(const std::string& name, bool value);

    /// The current state ("" when the machine has no states).
    const std::string& currentStateName() const { return state_; }
    bool isInState(const std::string& name) const { return state_ == name; }
    /// Seconds since the current state was entered.
    float stateTime() const { return stateTime_; }

    void onAfterFrame() override;

private:
    void reset();
    void playStateClip();

    AnimatorController controller_;
    std::map<std::string, bool> values_;
    std::string state_;
    float stateTime_ = 0.0f;
    /// The current state's clip is still to be started (the default state's on the first frame).
    bool clipPending_ = true;
};

} // namespace engine
