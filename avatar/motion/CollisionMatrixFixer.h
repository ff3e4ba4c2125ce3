#pragma once

#include "engine/core/Behaviour.h"

namespace avatar {

/// Sets the layer collision matrix at its scene's start: the ragdoll layer collides only with
/// itself and layers 0 to 7, the no-collision layer with nothing from 8 to 31.
class CollisionMatrixFixer : public engine::Behaviour {
public:
    static inline int _defaultRagdollLayer = 8;
    static inline int _noCollisionLayer = 10;

    void onFirstFrame() override;
    static void FixLayers();
};

} // namespace avatar
