/*
 * Responds to a missile's trigger contact by placing an explosion at the missile's position and
 * scheduling the removals. The score goes through ShowScore's static counter, so no reference to
 * the score display is needed.
 */
#include "scenes/shooter/CollisionScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "scenes/shooter/ShowScore.h"

namespace showcase {

static const auto reg = engine::ComponentType<CollisionScript>("CollisionScript");

void CollisionScript::onTriggerContact(engine::Component& other) {
    engine::Engine& e = engine();
    engine::SceneObject* explosion = e.instantiate("BigExplosion Variant");
    explosion->transform().setPosition(transform().position());
    engine::SceneObject& touched = other.sceneObject();
    e.destroy(&touched, TargetRemovalSeconds);
    // The explosion outlasts the touched object by one second, 2.0 against 1.0 after the contact.
    e.destroy(explosion, ExplosionSeconds);
    // The tag decides only about the score; an object without it is removed as well.
    if (touched.compareTag("Enemy")) {
        e.log().info("Missile collided with Enemy spaceship!!!");
        ShowScore::score_count += 1;
    }
    e.destroy(&sceneObject());
}

} // namespace showcase
