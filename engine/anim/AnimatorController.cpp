/*
 * Reads, checks and writes the data of a state machine. from_json fills a separate controller,
 * validates it and only then replaces the target, so a failed read changes nothing. The names that
 * validate checks are the ones Animator later looks up without testing them again.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

bool AnimatorController::hasState(const std::string& name) const {
    return std::find(states.begin(), states.end(), name) != states.end();
}

void AnimatorController::validate() const {
    // An empty default is allowed, as the first state then takes its place.
    if (!defaultState.empty() && !hasState(defaultState))
        throw std::invalid_argument("the default state '" + defaultState + "' is not one of the states");
    for (const auto& t : transitions) {
        // Any State is accepted as a source without being listed, but as a target it gets no such
        // exception.
        if (t.from != AnyState && !hasState(t.from))
            throw std::invalid_argument("a transition leaves the unknown state '" + t.from + "'");
        if (!hasState(t.to))
            throw std::invalid_argument("a transition leads to the unknown state '" + t.to + "'");
        for (const auto& [name, value] : t.when)
            if (!parameters.contains(name))
                throw std::invalid_argument("a transition from '" + t.from +
                                            "' tests the unknown parameter '" + name + "'");
    }
    // Only the state is checked. Clip names belong to the animation components, which this data
    // does not know.
    for (const auto& [state, clip] : clips)
        if (!hasState(state))
            throw std::invalid_argument("a clip is given for the unknown state '" + state + "'");
}

void from_json(const Json& j, AnimatorController& c) {
    // value() works on objects only, so this test comes first and can show the input in its error.
    if (!j.is_object()) throw std::invalid_argument("an animator controller is an object, got " + j.dump());
    AnimatorController read;
    read.parameters = j.value("parameters", std::map<std::string, bool>{});
    read.states = j.value("states", std::vector<std::string>{});
    read.defaultState = j.value("defaultState", std::string{});
    for (const Json& t : j.value("transitions", Json::array())) {
        if (!t.is_object() || !t.contains("from") || !t.contains("to"))
            throw std::invalid_argument("a transition needs \"from\" and \"to\": " + t.dump());
        // A transition without "when" gets an empty map and so is taken unconditionally.
        read.transitions.push_back({t["from"].get<std::string>(), t["to"].get<std::string>(),
                                    t.value("when", std::map<std::string, bool>{})});
    }
    read.clips = j.value("clips", std::map<std::string, std::string>{});
    read.crossFade = j.value("crossFade", 0.25f);
    if (read.crossFade < 0.0f) throw std::invalid_argument("crossFade must not be negative");
    // Runs after all fields are read, because transitions and clips refer to the states and
    // parameters.
    read.validate();
    c = std::move(read);
}

void to_json(Json& j, const AnimatorController& c) {
    Json transitions = Json::array();
    for (const auto& t : c.transitions)
        transitions.push_back({{"from", t.from}, {"to", t.to}, {"when", t.when}});
    j = {{"parameters", c.parameters},
         {"states", c.states},
         {"defaultState", c.defaultState},
         {"transitions", transitions}};
    // Left out when empty; reading gives an empty map for the missing key.
    if (!c.clips.empty()) j["clips"] = c.clips;
    j["crossFade"] = c.crossFade;
}

} // namespace engine
