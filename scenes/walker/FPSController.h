#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

namespace showcase {

/// Walks a first-person player with W, A, S and D: keys are eased into analogue input, diagonal
/// walking is slowed, the player is pressed onto the ground while on it, and gravity pulls.
class FPSController : public engine::Behaviour {
public:
    /// The view object whose local rotation is held level.
    engine::Handle<engine::Transform> firstPerson_View;
    /// Units per second.
    float walkSpeed = 6.75f;
    /// Units per second squared, downward.
    float gravity = 20.0f;

    /// How fast input eases toward its target, per second.
    static constexpr float InputEasePerSecond = 19.0f;
    /// The diagonal factor's target while two axes are held.
    static constexpr float DiagonalFactor = 0.75f;

    void onFirstFrame() override;
    void onFrame() override { PlayerMovement(); }
    void PlayerMovement();

    float currentInputX() const { return inputX; }
    float currentInputY() const { return inputY; }
    float diagonalFactor() const { return inputModifyFactor; }
    bool grounded() const { return is_Grounded; }
    engine::Vector3 velocity() const { return moveDirection; }

private:
    bool limitDiagonalSpeed = true;
    float antiBumpFactor = 0.75f;
    engine::Handle<engine::CharacterController> charController;
    float speed = 0.0f;
    float inputX = 0.0f, inputY = 0.0f;
    float inputX_Set = 0.0f, inputY_Set = 0.0f;
    float inputModifyFactor = 0.0f;
    bool is_Grounded = false;
    engine::Vector3 moveDirection;
};

} // namespace showcase
