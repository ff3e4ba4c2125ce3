/*
 * Compares the held keys with the animator's own flags and writes a flag only when the two
 * disagree. The animator is thus the sole memory of walking and running. The forward steps belong
 * to the moment a flag turns on, so holding the keys does not repeat them.
 */
#include "scenes/walker/PlayerAnimationStateController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace showcase {

static const auto reg =
    engine::ComponentType<PlayerAnimationStateController>("PlayerAnimationStateController");

void PlayerAnimationStateController::onFirstFrame() {
    animator = getComponent<engine::Animator>();
}

void PlayerAnimationStateController::onFrame() {
    using engine::KeyCode;
    const engine::Input& in = engine().input();
    const bool forward = in.getKey(KeyCode::W);
    const bool isWalking = animator->getBool("isWalking");
    if (forward && !isWalking) {
        animator->setBool("isWalking", true);
        transform().translate(0, 0, WalkStepUnits);
    }
    // isWalking still holds the value read before the start test, so one frame cannot both start
    // and stop walking.
    if (isWalking && !forward) animator->setBool("isWalking", false);

    const bool run = in.getKey(KeyCode::LeftShift);
    const bool isRunning = animator->getBool("isRunning");
    // Pressing W and Left Shift together from standstill passes both start tests, a shift of 1 + 5
    // = 6 units in that frame.
    if (!isRunning && run && forward) {
        animator->setBool("isRunning", true);
        transform().translate(0, 0, RunStepUnits);
    }
    // Releasing either key ends running; if W stays down, walking goes on.
    if (isRunning && !(run && forward)) animator->setBool("isRunning", false);

    if (in.getKey(KeyCode::A)) transform().rotate(0, -TurnDegreesPerFrame, 0);
    if (in.getKey(KeyCode::D)) transform().rotate(0, TurnDegreesPerFrame, 0);
}

} // namespace showcase
