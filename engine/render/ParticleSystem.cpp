/*
 * Simulates particles on the CPU and turns them into a mesh of quads. drawMesh drives it:
 * advanceToNow splits the time since the last draw into short steps, simulate ages, moves and
 * removes particles and works out how many are due, and emit adds them. The mesh is then rebuilt
 * from particles_ at most once per frame. Positions are in world space, which is why drawMatrix is
 * the identity.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/AssetFields.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const auto reg = ComponentType<ParticleSystem>("ParticleSystem")
                     .field<std::vector<std::shared_ptr<Material>>>("materials", &ParticleSystem::materials)
                     .field("rate", &ParticleSystem::rate)
                     .field("bursts", &ParticleSystem::bursts)
                     .field("duration", &ParticleSystem::duration)
                     .field("looping", &ParticleSystem::looping)
                     .field("lifetime", &ParticleSystem::lifetime)
                     .field("speed", &ParticleSystem::speed)
                     .field("spreadAngle", &ParticleSystem::spreadAngle)
                     .field("gravity", &ParticleSystem::gravity)
                     .field("startSize", &ParticleSystem::startSize)
                     .field("endSize", &ParticleSystem::endSize)
                     .field("startColor", &ParticleSystem::startColor)
                     .field("endColor", &ParticleSystem::endColor)
                     .field("maxParticles", &ParticleSystem::maxParticles);

/// Longest step of one simulation pass: a long pause does not send particles far in one jump.
constexpr float MaxStep = 0.1f;
constexpr float DegToRad = 3.14159265f / 180.0f;
} // namespace

void ParticleSystem::emit(int count) {
    Random& random = engine().random();
    const Transform& t = transform();
    const float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * DegToRad);
    // Particles beyond maxParticles are dropped, not held back for later. Each one takes its
    // random numbers in a fixed order (z, angle, speed, lifetime); changing that order changes
    // what a given seed produces.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction spread evenly over the cap of the cone around +z.
        const float z = random.range(cosSpread, 1.0f);
        // Drawing z evenly, not the angle from the axis, keeps directions from crowding at the
        // centre. A spread of 0 gives z = 1, straight ahead; 180 gives z from -1 to 1, the whole
        // sphere.
        const float a = random.range(0.0f, 2.0f * 3.14159265f);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vector3 local{r * std::cos(a), r * std::sin(a), z};
        Particle p;
        p.position = t.position();
        p.velocity = t.rotation() * local * random.range(speed.x, speed.y);
        // The floor keeps the age / lifetime division in drawMesh away from zero.
        p.lifetime = std::max(1e-3f, random.range(lifetime.x, lifetime.y));
        particles_.push_back(p);
    }
}

bool ParticleSystem::isAlive() const {
    return !particles_.empty() || looping || elapsed_ < duration;
}

// Existing particles move before new ones are emitted, so a new particle starts at the emitter
// with age 0. Calling this directly does not move simulatedTo_, so that time comes on top of what
// advanceToNow adds.
void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    const float from = elapsed_, to = elapsed_ + dt;
    elapsed_ = to;
    if (!looping && from >= duration) return;
    // Bursts whose moment falls in (from, to], in every cycle the step touches.
    const float cycle = std::max(duration, 1e-3f);
    // Example with duration 1, looping, and a burst at 0.02: a step from 0.95 to 1.05 tries cycle
    // 0 (0.02, already past) and cycle 1 (1.02, inside), so it fires once.
    for (const Vector2& b : bursts) {
        const float first = std::floor(from / cycle);
        for (float c = first; c * cycle <= to; ++c) {
            if (!looping && c > 0) break;
            const float at = c * cycle + b.x;
            // Leaving out the start of the interval keeps a burst on a step boundary from firing
            // twice. Time 0 would then be missed, so the first step admits it explicitly.
            if ((at > from || (from == 0.0f && at == 0.0f)) && at <= to) emit(static_cast<int>(b.y));
        }
    }
    // The last step of a one-shot system counts only up to its end: from 0.95 to 1.05 with
    // duration 1 emits for 0.05 seconds.
    const float emitting = looping ? dt : std::max(0.0f, std::min(to, duration) - from);
    toEmit_ += rate * emitting;
    // The fraction is carried to the next step. At rate 20 and 60 steps a second, each step is
    // owed a third of a particle, which would otherwise be cut to 0 every time.
    const int whole = static_cast<int>(toEmit_);
    toEmit_ -= static_cast<float>(whole);
    emit(whole);
}

void ParticleSystem::advanceToNow() {
    const double now = engine().time().timeExact();
    // A negative value means not started: the first call only sets the clock, so time before the
    // first draw is not simulated.
    if (simulatedTo_ < 0.0) simulatedTo_ = now;
    // A pause of 0.25 seconds becomes steps of 0.1, 0.1 and 0.05. The small tolerance stops
    // rounding leftovers from causing another step.
    while (now - simulatedTo_ > 1e-9) {
        const double step = std::min(static_cast<double>(MaxStep), now - simulatedTo_);
        simulate(static_cast<float>(step));
        simulatedTo_ += step;
    }
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return {transform().position(), Vector3::zero()};
    // Starting from a particle keeps the world origin out of the box.
    Bounds b{particles_.front().position, Vector3::zero()};
    for (const Particle& p : particles_)
        b.encapsulate(p.position);
    const float half = 0.5f * std::max(startSize, endSize);
    b.extents += Vector3{half, half, half};
    return b;
}

const Mesh* ParticleSystem::drawMesh() {
    advanceToNow();
    if (particles_.empty()) return nullptr;
    // Once per frame, whatever the number of cameras: the quads turn to each camera on the GPU.
    const long frame = engine().time().frameCount();
    // Particles emitted after this frame's mesh was built show up in the next frame's.
    if (frame == meshFrame_) return &mesh_;
    meshFrame_ = frame;
    mesh_.vertices.clear();
    mesh_.normals.clear();
    mesh_.uv.clear();
    mesh_.colors.clear();
    mesh_.triangles.clear();
    static constexpr float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const Particle& p : particles_) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float size = startSize + (endSize - startSize) * life;
        const Color c = Color::lerp(startColor, endColor, life);
        const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
        // All four corners share one position, so the triangles have no area until the offsets are
        // applied. Since the normals hold those offsets, recalculateNormals must not be run on
        // this mesh.
        for (const auto& corner : corners) {
            // Each corner carries the particle's centre; the normal holds its offset and size.
            mesh_.vertices.push_back(p.position);
            mesh_.normals.push_back({corner[0], corner[1], size});
            mesh_.uv.push_back({corner[0] + 0.5f, corner[1] + 0.5f});
            mesh_.colors.push_back(c);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh_.triangles.push_back(base + i);
    }
    // The new version number is what tells the GPU copy that the arrays were refilled.
    mesh_.markModified();
    return &mesh_;
}

} // namespace engine
