/*
 * Turns held keys into targets of -1, 0 or 1, eases the inputs toward them and builds a velocity
 * that the character controller carries out. The controller's answer sets is_Grounded, which the
 * next frame uses to choose between walking and falling.
 */
#include "scenes/walker/FPSController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace showcase {

static const auto reg = engine::ComponentType<FPSController>("FPSController")
                            .field("firstPerson_View", &FPSController::firstPerson_View)
                            .field("walkSpeed", &FPSController::walkSpeed)
                            .field("gravity", &FPSController::gravity);

void FPSController::onFirstFrame() {
    charController = getComponent<engine::CharacterController>();
    // The speed is copied once, so a later change of walkSpeed does not affect the movement.
    speed = walkSpeed;
}

void FPSController::PlayerMovement() {
    using engine::KeyCode;
    const engine::Input& in = engine().input();
    const float dt = engine().time().deltaTime();
    if (in.getKey(KeyCode::W) || in.getKey(KeyCode::S)) {
        inputY_Set = in.getKey(KeyCode::W) ? 1.0f : -1.0f;
    } else {
        inputY_Set = 0.0f;
    }
    if (in.getKey(KeyCode::A) || in.getKey(KeyCode::D)) {
        inputX_Set = in.getKey(KeyCode::A) ? -1.0f : 1.0f;
    } else {
        inputX_Set = 0.0f;
    }
    // Each frame closes the share 19 * dt of the remaining gap: with dt at 0.02 that is 0.38, so a
    // pressed key takes the input from 0 to 0.38 and then to about 0.62.
    inputY = engine::Mathf::lerp(inputY, inputY_Set, InputEasePerSecond * dt);
    inputX = engine::Mathf::lerp(inputX, inputX_Set, InputEasePerSecond * dt);
    const bool diagonal = inputY_Set != 0.0f && inputX_Set != 0.0f && limitDiagonalSpeed;
    inputModifyFactor =
        engine::Mathf::lerp(inputModifyFactor, diagonal ? DiagonalFactor : 1.0f, InputEasePerSecond * dt);

    firstPerson_View->setLocalEulerAngles({0, 0, 0});
    // On the ground the velocity is rebuilt, which discards the fall speed gathered so far; an
    // upright player gets -0.75 * 6.75, about -5.06, downward. In the air the last velocity is
    // kept, so the keys do not steer until landing.
    if (is_Grounded) {
        const engine::Vector3 local{inputX * inputModifyFactor, -antiBumpFactor, inputY * inputModifyFactor};
        moveDirection = transform().transformDirection(local) * speed;
    }
    moveDirection.y -= gravity * dt;
    // moveDirection is a velocity, so it is scaled by dt here although gravity was already scaled
    // when added to it.
    const engine::CollisionFlags flags = charController->move(moveDirection * dt);
    is_Grounded = engine::hasFlags(flags, engine::CollisionFlags::Below);
}

} // namespace showcase
