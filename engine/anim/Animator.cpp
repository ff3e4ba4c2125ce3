/*
 * Steps a state machine and starts the clips its states name. Scripts only change values_;
 * onAfterFrame tests them against the transitions, and a newly entered state sets clipPending_,
 * which makes playStateClip run in the same call. Parameters are not consumed by a transition and
 * keep their value until set again.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Animation.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

static const auto reg = ComponentType<Animator>("Animator")
                            .property("controller", &Animator::controller, &Animator::setController);

void Animator::setController(AnimatorController c) {
    // Throws before anything is stored, so a bad controller leaves the present one running.
    c.validate();
    controller_ = std::move(c);
    reset();
}

void Animator::reset() {
    values_ = controller_.parameters;
    state_ = !controller_.defaultState.empty() ? controller_.defaultState
             : controller_.states.empty()      ? std::string()
                                               : controller_.states.front();
    stateTime_ = 0.0f;
    clipPending_ = true;
}

bool Animator::getBool(const std::string& name) const {
    auto it = values_.find(name);
    if (it != values_.end()) return it->second;
    if (hasOwner()) engine().log().warning("Parameter '" + name + "' does not exist.");
    return false;
}

void Animator::setBool(const std::string& name, bool value) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        if (hasOwner()) engine().log().warning("Parameter '" + name + "' does not exist.");
        return;
    }
    it->second = value;
}

void Animator::onAfterFrame() {
    stateTime_ += engine().time().deltaTime();
    for (const auto& t : controller_.transitions) {
        // An Any State transition is skipped in its own target, or it would restart that state for
        // as long as its conditions hold. A named state may lead to itself and does restart.
        if (t.from != state_ && !(t.from == AnimatorController::AnyState && t.to != state_)) continue;
        bool holds = true;
        // No conditions means the transition always holds. The lookup with at() relies on validate
        // having found each tested name among the parameters.
        for (const auto& [name, value] : t.when)
            holds = holds && values_.at(name) == value;
        if (!holds) continue;
        state_ = t.to;
        stateTime_ = 0.0f;
        clipPending_ = true;
        break;
    }
    if (clipPending_) playStateClip();
}

void Animator::playStateClip() {
    clipPending_ = false;
    auto it = controller_.clips.find(state_);
    if (it == controller_.clips.end()) return;
    // Started after every behaviour's first frame, so the state wins over a part's own default clip.
    for (Animation* a : sceneObject().getComponentsInChildren<Animation>())
        a->play(it->second);
    // A component without the named clip returns false here and carries on as before.
    for (SkeletonAnimation* s : sceneObject().getComponentsInChildren<SkeletonAnimation>())
        s->crossFade(it->second, controller_.crossFade);
}

} // namespace engine
