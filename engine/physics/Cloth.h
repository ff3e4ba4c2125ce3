#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <vector>

namespace engine {

class CapsuleCollider;

/// A rectangular cloth simulated as a soft body: a grid of `resolutionX` × `resolutionY` nodes,
/// `width` wide and `height` long, hanging from its top row, which is pinned to this object's
/// transform (put the object on a bone and the cloth follows it). It collides with the listed
/// capsules, feels gravity and `externalAcceleration`, and is stepped on the fixed physics step.
class Cloth : public Behaviour {
public:
    Cloth();
    ~Cloth() override;

    float width = 0.5f;
    float height = 0.6f;
    int resolutionX = 9;
    int resolutionY = 9;
    /// Mass of the whole cloth in kilograms.
    float mass = 0.3f;
    /// 0..1: how strongly the edges keep their length.
    float stretchingStiffness = 0.9f;
    float bendingStiffness = 0.3f;
    /// 0..1 share of node velocity lost per second to drag.
    float damping = 0.05f;
    Vector3 externalAcceleration;
    /// The body's capsules the cloth cannot pass through.
    std::vector<Handle<CapsuleCollider>> capsules;

    void onCreated() override;
    void onPhysicsStep() override;

    /// Node positions in world space, row by row from the pinned top row.
    const std::vector<Vector3>& nodePositions() const { return positions_; }
    /// Three node indices per triangle.
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    /// Where a pinned node is held, in this object's space.
    Vector3 restPosition(int node) const;
    int nodeCount() const { return resolutionX * resolutionY; }
    /// Rebuilds the soft body from the settings, hanging at rest.
    void Rebuild();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<Vector3> positions_;
    std::vector<std::uint32_t> triangles_;
};

} // namespace engine
