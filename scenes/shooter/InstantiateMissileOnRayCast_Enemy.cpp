/*
 * Polls the first touch in each frame and, when it has just begun on an enemy, creates a missile
 * at the spawn point, turns it to the ship and moves it once. Nothing here moves the missile in
 * later frames.
 */
#include "scenes/shooter/InstantiateMissileOnRayCast_Enemy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace showcase {

static const auto reg =
    engine::ComponentType<InstantiateMissileOnRayCast_Enemy>("InstantiateMissileOnRayCast_Enemy")
        .field("instantiationPos", &InstantiateMissileOnRayCast_Enemy::instantiationPos)
        .field("speed", &InstantiateMissileOnRayCast_Enemy::speed);

void InstantiateMissileOnRayCast_Enemy::OnRayCastInstantiateMissile() {
    engine::Engine& e = engine();
    const engine::Input& in = e.input();
    // Only the frame in which the touch begins passes, so a finger held down fires once.
    if (in.touchCount() <= 0 || in.getTouch(0).phase != engine::TouchPhase::Began) return;
    engine::Camera* camera = engine::Camera::main(e);
    if (!camera) throw engine::MissingReferenceError("there is no main camera");
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(e, camera->screenPointToRay(in.getTouch(0).position), hit)) return;
    engine::SceneObject& target = hit.sceneObject();
    if (!target.compareTag("Enemy")) return;

    engine::SceneObject* missile = e.instantiate("missileRayCast", instantiationPos->transform().position(),
                                                 engine::Quaternion::identity());
    engine::Transform& t = missile->transform();
    const engine::Vector3 goal = target.transform().position();
    // The turn comes before the move, because the move can end exactly on the goal and leave no
    // direction to look in.
    t.lookAt(goal, engine::Vector3::up());
    // moveTowards stops at the goal: in a frame of 0.02 seconds the step is up to 4000 * 0.02 = 80
    // units, so a ship 50 units away is reached at once.
    t.setPosition(engine::Vector3::moveTowards(t.position(), goal, speed * e.time().deltaTime()));
    e.log().info("Missiles Fired!!!");
}

} // namespace showcase
