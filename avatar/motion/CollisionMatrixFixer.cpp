/*
 * Looks up two layers by name when the scene starts and switches off their collisions with layers
 * 8 and up. The layer numbers are static, so FixLayers can be called again without an object and
 * uses the last ones found.
 */
#include "avatar/motion/CollisionMatrixFixer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<CollisionMatrixFixer>("CollisionMatrixFixer");
}

void CollisionMatrixFixer::onFirstFrame() {
    const int ragdoll = engine::LayerMask::nameToLayer(engine().folders().assets, "Ragdoll");
    // A negative result means the name was not found; the default number then stands in.
    _defaultRagdollLayer = ragdoll >= 0 ? ragdoll : 8;
    const int none = engine::LayerMask::nameToLayer(engine().folders().assets, "NoCollisions");
    _noCollisionLayer = none >= 0 ? none : 10;
    FixLayers();
}

void CollisionMatrixFixer::FixLayers() {
    for (int layer = 8; layer < engine::LayerMask::LayerCount; ++layer) {
        if (layer != _defaultRagdollLayer)
            engine::Physics::ignoreLayerCollision(_defaultRagdollLayer, layer, true);
        engine::Physics::ignoreLayerCollision(_noCollisionLayer, layer, true);
    }
    // Comes after the loop, which skips this pair, so ragdoll parts collide with each other even
    // if the pair was ignored before.
    engine::Physics::ignoreLayerCollision(_defaultRagdollLayer, _defaultRagdollLayer, false);
}

} // namespace avatar
