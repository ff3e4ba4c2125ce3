/*
 * Resolves a hit to its scene object through the collider's handle.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

SceneObject& RaycastHit::sceneObject() const {
    return collider->sceneObject();
}

} // namespace engine
