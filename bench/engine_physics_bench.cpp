/*
 * Times three uses of the physics world: a fixed step with falling balls, a move of the character
 * mover and a ray cast. Each benchmark makes its own engine and adds the PhysicsWorld before
 * creating any collider. The engine itself is never stepped, so only the called operation is
 * timed. Balls and character carry their state from one iteration to the next, while the ray cast
 * repeats the same query.
 */
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

/// A floor and `n` balls dropped in a grid; each iteration is one fixed step.
void BM_FixedStepFallingBalls(benchmark::State& state) {
    Engine engine;
    auto& world = engine.addSystem(std::make_unique<PhysicsWorld>(engine));
    SceneObject* floor = engine.createObject("floor");
    // The box is 1 high, so its centre at -0.5 puts the top face at y = 0.
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->setSize({200, 1, 200});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject* o = engine.createObject("ball");
        // Twenty balls to a row, with rows stacking upwards without wrapping while z moves on
        // every 400. Ball 999 starts at x 28.5, y 75.5, z 3.
        o->transform().setPosition({static_cast<float>(i % 20) * 1.5f,
                                    2.0f + static_cast<float>(i / 20) * 1.5f,
                                    static_cast<float>(i / 400) * 1.5f});
        o->addComponent<SphereCollider>();
        o->addComponent<RigidBody>();
    }
    for (auto _ : state)
        world.fixedStep(Time::DefaultFixedDeltaTime);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FixedStepFallingBalls)->Arg(100)->Arg(1000);

/// One walking move of the character mover on a floor with a few boxes around.
void BM_CharacterMove(benchmark::State& state) {
    Engine engine;
    engine.addSystem(std::make_unique<PhysicsWorld>(engine));
    SceneObject* floor = engine.createObject("floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->setSize({200, 1, 200});
    for (int i = 0; i < 50; ++i) {
        SceneObject* o = engine.createObject("box");
        // Ten boxes to a row, x from -30 to 24 and z from 5 to 29, so the walk along z = 0 passes
        // beside them.
        o->transform().setPosition(
            {static_cast<float>(i % 10) * 6.0f - 30.0f, 0.5f, static_cast<float>(i / 10) * 6.0f + 5.0f});
        o->addComponent<BoxCollider>();
    }
    SceneObject* player = engine.createObject("player");
    player->transform().setPosition({0, 1.08f, 0});
    auto* mover = player->addComponent<CharacterController>();
    mover->move({0, -0.1f, 0});
    float x = 0.05f;
    for (auto _ : state) {
        // Turns round past 20 units, about 400 moves from the start, and so stays well inside the
        // floor's edge at 100. The small downward part of each move keeps the character pressed to
        // the floor.
        if (std::abs(player->transform().position().x) > 20.0f) x = -x;
        benchmark::DoNotOptimize(mover->move({x, -0.09f, 0}));
    }
}
BENCHMARK(BM_CharacterMove);

/// An unbounded ray cast into a field of 1000 static boxes.
void BM_RaycastThroughField(benchmark::State& state) {
    Engine engine;
    auto& world = engine.addSystem(std::make_unique<PhysicsWorld>(engine));
    for (int i = 0; i < 1000; ++i) {
        SceneObject* o = engine.createObject("box");
        o->transform().setPosition({static_cast<float>(i % 10) * 4.0f,
                                    static_cast<float>((i / 10) % 10) * 4.0f,
                                    static_cast<float>(i / 100) * 4.0f + 10.0f});
        o->addComponent<BoxCollider>();
    }
    RaycastHit hit;
    // The ray runs midway between the box centres at 16 and 20, in both x and y.
    for (auto _ : state)
        benchmark::DoNotOptimize(world.raycast(Ray({18, 18, -5}, {0, 0, 1}), hit));
}
BENCHMARK(BM_RaycastThroughField);

} // namespace
