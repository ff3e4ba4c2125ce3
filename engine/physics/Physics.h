#pragma once

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>

namespace engine {

class Engine;

/// Whether a query reports triggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// Settings shared by every physics world of the run (the layer collision matrix, whether
/// queries hit triggers) and queries on an engine's world.
class Physics {
public:
    static constexpr int LayerCount = 32;
    static constexpr int AllLayers = -1;
    /// Layer that default queries pass through.
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Makes colliders of layers a and b pass through each other (or collide again); also
    /// stops trigger contacts between them. Throws std::out_of_range for layers outside 0..31.
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(int a, int b);
    /// True when colliders of the two layers collide.
    static bool layersCollide(int a, int b);
    /// Puts every pair of layers back to colliding.
    static void resetLayerCollisions();
    /// Changes with every edit of the matrix, so that worlds can drop contacts it forbids.
    static std::uint32_t layerMatrixVersion();

    /// Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
    static bool queriesHitTriggers;

    /// The closest collider along a ray of the engine's physics world within maxDistance
    /// (unbounded by default). False when nothing is hit or the engine has no physics world.
    static bool raycast(Engine& engine, const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool raycast(Engine& engine, const Ray& ray, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    /// The first collider on the segment from start to end.
    static bool linecast(Engine& engine, Vector3 start, Vector3 end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers);
};

} // namespace engine
