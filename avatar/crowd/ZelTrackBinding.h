#pragma once

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/SceneObject.h"

namespace avatar {

/// The avatar a track of the timeline is bound to, or null when its bound object has none.
inline DynamicCharacterAvatar* BoundAvatar(engine::SceneObject* bound) {
    return bound ? bound->getComponent<DynamicCharacterAvatar>() : nullptr;
}

} // namespace avatar
