/*
 * Passes an object or component to the engine it belongs to for destruction, and ignores null so
 * that callers need no check.
 */
#include "avatar/core/ZELUtils.h"

#include "engine/core/Engine.h"

namespace avatar {

void ZELUtils::DestroySceneObject(engine::SceneObject* obj) {
    if (obj) obj->engine().destroy(obj);
}

void ZELUtils::DestroySceneObject(engine::Component* component) {
    if (component) component->engine().destroy(component);
}

} // namespace avatar
