#include "scenes/shooter/Asteroid.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"

#include <cmath>

namespace showcase {

static const auto reg = engine::ComponentType<Asteroid>("Asteroid");

void Asteroid::onFirstFrame() {
    engine::Random& random = engine().random();
    const float theta = random.range(0.0f, FullTurnRadians);
    // The z component repeats the sine: the push lies in the plane y = z and is not normalised.
    const engine::Vector3 direction{std::cos(theta), std::sin(theta), std::sin(theta)};
    const float strength = random.range(3.0f, 5.0f);
    requireComponent<engine::RigidBody>().addForce(direction * strength, engine::ForceMode::Impulse);

    deathTimer = sceneObject().addComponent<engine::Timer>();
    deathTimer->Duration(RockLifespanSeconds);
    deathTimer->Run();
}

void Asteroid::removeWhenDue() {
    // The view can be left before the first frame made the timer.
    if (deathTimer && deathTimer->Finished()) engine().destroy(&sceneObject());
}

} // namespace showcase
