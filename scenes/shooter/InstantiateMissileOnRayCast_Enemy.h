#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace showcase {

/// Fires a missile at an enemy ship touched on the screen: a ray from the main camera through
/// the touch picks the ship, and a missile from the "missileRayCast" template leaves the spawn
/// point toward it.
class InstantiateMissileOnRayCast_Enemy : public engine::Behaviour {
public:
    /// The missile spawn point.
    engine::Handle<engine::SceneObject> instantiationPos;
    /// How far the missile is moved toward the ship at launch, units per second of the frame.
    float speed = 4000.0f;

    void onFrame() override { OnRayCastInstantiateMissile(); }
    void OnRayCastInstantiateMissile();
};

} // namespace showcase
