/*
 * Splits a patrol between two methods: onFrame flies along the object's current forward axis,
 * while the Move routine, started by name, reverses that axis from time to time. The transform's
 * rotation is the only thing that links them.
 */
#include "scenes/shooter/SpaceShip_Bullet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace showcase {

static const auto reg =
    engine::ComponentType<SpaceShip_Bullet>("SpaceShip_Bullet").routine("Move", &SpaceShip_Bullet::Move);

void SpaceShip_Bullet::onFirstFrame() {
    startRoutine("Move");
}

void SpaceShip_Bullet::onFrame() {
    transform().translate(engine::Vector3::forward() * (SpeedUnitsPerSecond * engine().time().deltaTime()),
                          engine::Space::Self);
}

engine::Routine SpaceShip_Bullet::Move() {
    for (;;) {
        // Waiting first lets the opening leg run in the starting direction. It is also the loop's
        // only suspension point; without it the routine would not give control back.
        co_await engine::WaitSeconds{TurnPeriodSeconds};
        engine::Vector3 euler = transform().eulerAngles();
        euler.y += 180.0f;
        transform().setEulerAngles(euler);
    }
}

} // namespace showcase
