/*
 * Holds the layer matrix and trigger setting shared by all physics worlds, and forwards queries to
 * the world of the given engine.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

/// Bit b of row a set: layers a and b pass through each other. Kept symmetric.
std::array<std::uint32_t, Physics::LayerCount> ignoredPairs{};
// Worlds compare this with the value they last saw, so each change of ignoredPairs has to raise
// it.
std::uint32_t matrixVersion = 0;

void checkLayer(int layer) {
    if (layer < 0 || layer >= Physics::LayerCount)
        throw std::out_of_range("physics layers are 0 to 31, not " + std::to_string(layer));
}

} // namespace

bool Physics::queriesHitTriggers = true;

// Writes both rows to keep the matrix symmetric: ignoring layers 3 and 5 sets bit 5 in row 3 and
// bit 3 in row 5. A layer may also ignore itself.
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    checkLayer(a);
    checkLayer(b);
    if (ignore) {
        ignoredPairs[a] |= 1u << b;
        ignoredPairs[b] |= 1u << a;
    } else {
        ignoredPairs[a] &= ~(1u << b);
        ignoredPairs[b] &= ~(1u << a);
    }
    ++matrixVersion;
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
    checkLayer(a);
    checkLayer(b);
    return (ignoredPairs[a] >> b) & 1u;
}

// Unlike getIgnoreLayerCollision this does not throw: collision filters call it with whatever
// layer an object has, and layers outside 0 to 31 collide with everything.
bool Physics::layersCollide(int a, int b) {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return true;
    return !((ignoredPairs[a] >> b) & 1u);
}

void Physics::resetLayerCollisions() {
    ignoredPairs.fill(0);
    ++matrixVersion;
}

std::uint32_t Physics::layerMatrixVersion() {
    return matrixVersion;
}

bool Physics::raycast(Engine& engine, const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* world = engine.system<PhysicsWorld>();
    // Without a world this is false and hit is left as it was.
    return world && world->raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::raycast(Engine& engine, const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return raycast(engine, ray, ignored, maxDistance, layerMask);
}

bool Physics::linecast(Engine& engine, Vector3 start, Vector3 end, RaycastHit& hit, int layerMask) {
    PhysicsWorld* world = engine.system<PhysicsWorld>();
    return world && world->linecast(start, end, hit, layerMask);
}

} // namespace engine
