#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

/// Sprites that are emitted, fly straight and fade: fire, exhaust, sparks. Particles live in
/// world space (a moving emitter leaves a trail) and face every camera; with an additive
/// material their order does not matter. The simulation runs when the frame is drawn, by the
/// engine's frame time, with the engine's random source (the same seed, the same particles).
class ParticleSystem : public Renderer {
public:
    /// Particles per second while emitting.
    float rate = 20.0f;
    /// (seconds after start, particle count) pairs: that many at once at that moment.
    std::vector<Vector2> bursts;
    /// Seconds of emission; then rate and bursts repeat when `looping`, else stop.
    float duration = 1.0f;
    bool looping = true;
    /// Seconds a particle lives, picked between the two.
    Vector2 lifetime{0.5f, 1.0f};
    /// World units per second, picked between the two, along a direction in the cone.
    Vector2 speed{1.0f, 2.0f};
    /// Half-angle in degrees of the cone around the object's +z that particles leave along;
    /// 180 sends them every way.
    float spreadAngle = 15.0f;
    /// World units per second squared along world y (negative falls).
    float gravity = 0.0f;
    /// Sprite size in world units at birth and at death (linear in between).
    float startSize = 0.5f;
    float endSize = 0.1f;
    /// Colour at birth and at death; multiplied into the material's.
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    /// Never more alive at once.
    int maxParticles = 500;

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    /// Emits `count` particles now (on top of rate and bursts).
    void emit(int count);
    /// Advances the particles by `dt` seconds: ageing, moving, emitting.
    void simulate(float dt);
    /// True while emitting or while any particle is alive.
    bool isAlive() const;

    Bounds bounds() const override;
    const Mesh* drawMesh() override;
    Matrix4x4 drawMatrix() const override { return Matrix4x4::identity(); }

private:
    void advanceToNow();

    std::vector<Particle> particles_;
    Mesh mesh_;
    float elapsed_ = 0.0f;
    float toEmit_ = 0.0f;
    double simulatedTo_ = -1.0;
    long meshFrame_ = -1;
};

} // namespace engine
