#pragma once

#include "engine/core/Json.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

/// A state machine as data: bool parameters with defaults, named states, and transitions taken
/// when every condition holds. Written in scene files as
///     {"parameters": {"isWalking": false}, "defaultState": "Idle", "states": ["Idle", "Walk"],
///      "transitions": [{"from": "Idle", "to": "Walk", "when": {"isWalking": true}}],
///      "clips": {"Walk": "Walk"}}
/// A transition from "Any State" leaves any state but the one it leads to.
struct AnimatorController {
    static constexpr const char* AnyState = "Any State";

    struct Transition {
        std::string from;
        std::string to;
        /// Parameter name → the value it must have.
        std::map<std::string, bool> when;
    };

    std::map<std::string, bool> parameters;
    std::vector<std::string> states;
    /// The first state when empty.
    std::string defaultState;
    /// Checked in order; the first whose conditions hold is taken.
    std::vector<Transition> transitions;
    /// State → the clip its animator's Animation components (on its object and below) play
    /// on entering it; a state without one leaves them as they are.
    std::map<std::string, std::string> clips;
    /// Seconds over which a skeleton's clip fades into the next state's.
    float crossFade = 0.25f;

    bool hasState(const std::string& name) const;
    /// Throws std::invalid_argument naming the first unknown state or parameter.
    void validate() const;
};

/// Reads and checks a controller; errors name what is wrong.
void from_json(const Json& j, AnimatorController& c);
void to_json(Json& j, const AnimatorController& c);

} // namespace engine
