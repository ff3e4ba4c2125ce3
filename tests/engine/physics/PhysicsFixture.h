/*
 * Gives physics tests an engine that already holds a PhysicsWorld, plus helpers that place scene
 * objects. A box gets a collider and no body, so it stays put, while a ball gets its collider
 * first and then a RigidBody. Tests build a scene, step the engine and query world.
 */
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

/// An engine with a physics world, stepped at the fixed step (one physics step per frame).
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : engine(1, engine::Time::DefaultFixedDeltaTime) {
        world = &engine.addSystem(std::make_unique<engine::PhysicsWorld>(engine));
    }
    // Layer collisions are static state, so an ignored pair would otherwise leak into the next
    // test.
    ~PhysicsTest() override { engine::Physics::resetLayerCollisions(); }

    engine::SceneObject* box(const std::string& name, engine::Vector3 position, engine::Vector3 size) {
        auto* o = engine.createObject(name);
        o->transform().setPosition(position);
        o->addComponent<engine::BoxCollider>()->setSize(size);
        return o;
    }
    engine::RigidBody* ball(const std::string& name, engine::Vector3 position, float radius = 0.5f) {
        auto* o = engine.createObject(name);
        o->transform().setPosition(position);
        o->addComponent<engine::SphereCollider>()->setRadius(radius);
        return o->addComponent<engine::RigidBody>();
    }

    testing_support::TestEngine engine;
    engine::PhysicsWorld* world;
};
