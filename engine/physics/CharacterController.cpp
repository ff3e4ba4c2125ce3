#include "engine/physics/CharacterController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine {

static const auto reg =
    ComponentType<CharacterController>("CharacterController")
        .property<Vector3>("center", &CharacterController::center, &CharacterController::setCenter)
        .property("height", &CharacterController::height, &CharacterController::setHeight)
        .property("radius", &CharacterController::radius, &CharacterController::setRadius)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth);

namespace {

/// Sliding passes give up after this many surfaces in one move.
constexpr int MaxSlides = 5;
/// Moves shorter than this are treated as none (world units).
constexpr float Tiny = 1e-5f;
/// Shallowest angle (as a cosine) at which the skin is kept along a surface's normal.
constexpr float MinApproach = 0.05f;
/// How far past a ledge's edge the ground beyond it is looked for (world units).
constexpr float ProbeReach = 0.05f;

} // namespace

/// What one pass of a move met: its flags and the ground it ended on.
struct CharacterController::Pass {
    CollisionFlags flags = CollisionFlags::None;
    bool landed = false;
    PhysicsWorld* world;
    const btConvexShape* shape;
    /// Heights of the cap centres relative to the capsule centre.
    float capOffset;
    /// World height above which nothing is climbed: the foot at the start plus the step.
    float stepTop;
};

void CharacterController::setHeight(float h) {
    if (!(h > 0.0f)) throw std::invalid_argument("a character mover's height must be above 0");
    height_ = h;
    shapeChanged();
}

void CharacterController::setRadius(float r) {
    if (!(r > 0.0f)) throw std::invalid_argument("a character mover's radius must be above 0");
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterController::makeShape(Vector3 scale) const {
    return CapsuleCollider::makeCapsule(radius_, height_, 1, scale);
}

bool CharacterController::steep(Vector3 normal) const {
    return Vector3::angle(normal, Vector3::up()) > slopeLimit + 0.01f;
}

bool CharacterController::walkableUnder(const RaycastHit& hit, Vector3 pos, const Pass& pass) const {
    if (hit.point.y > pass.stepTop) return false;
    if (!steep(hit.normal)) return true;
    // The rounded bottom meets a ledge's edge at a slant; what counts is the surface beyond the
    // edge, found by a short probe just past the contact point.
    Vector3 outward{hit.point.x - pos.x, 0.0f, hit.point.z - pos.z};
    outward = outward.normalized();
    const Vector3 probe = hit.point + outward * (2.0f * ProbeReach) + Vector3::up() * ProbeReach;
    RaycastHit below;
    return pass.world->linecast(probe, probe - Vector3::up() * (2.0f * ProbeReach), below, Physics::AllLayers,
                                QueryTriggerInteraction::Ignore, collisionObject()) &&
           !steep(below.normal);
}

Vector3 CharacterController::slide(Vector3 pos, Vector3 motion, bool downward, Pass& pass) const {
    const int layer = sceneObject().layer;
    Vector3 remaining = motion;
    for (int i = 0; i < MaxSlides; ++i) {
        const float length = remaining.magnitude();
        if (length < Tiny) break;
        const Vector3 dir = remaining / length;
        // Look past the end of the motion by the skin's reach, so that a move ending closer than
        // skinWidth to a surface is cut short too.
        RaycastHit hit;
        const float reach = length + skinWidth / MinApproach;
        if (!pass.world->shapeCast(*pass.shape, pos, pos + dir * reach, Quaternion::identity(), layer,
                                   collisionObject(), hit)) {
            pos += remaining;
            break;
        }
        // Stop skinWidth short of the surface, measured along its normal.
        const float approach = std::max(-Vector3::dot(dir, hit.normal), MinApproach);
        const float stopAt = hit.distance - skinWidth / approach;
        if (stopAt >= length) {
            pos += remaining;
            break;
        }
        const float travel = std::max(stopAt, 0.0f);
        pos += dir * travel;
        const float contactHeight = hit.point.y - pos.y;
        if (contactHeight < -pass.capOffset - Tiny && !steep(hit.normal)) {
            pass.flags = pass.flags | CollisionFlags::Below;
        } else if (contactHeight > pass.capOffset + Tiny && hit.normal.y < 0.0f) {
            pass.flags = pass.flags | CollisionFlags::Above;
        } else {
            pass.flags = pass.flags | CollisionFlags::Sides;
        }
        Vector3 n = hit.normal;
        if (downward && walkableUnder(hit, pos, pass)) {
            pass.landed = true;
            break;
        }
        if (!downward && n.y > 0.0f && (steep(n) || hit.point.y > pass.stepTop)) {
            // A surface too steep to walk up, or met above the step height, blocks like a wall.
            n = Vector3(n.x, 0.0f, n.z).normalized();
            if (n == Vector3::zero()) break;
        }
        remaining = Vector3::projectOnPlane(remaining - dir * travel, n);
        // Never slide back against the original motion.
        if (Vector3::dot(remaining, motion) <= 0.0f) break;
    }
    return pos;
}

Vector3 CharacterController::depenetrate(Vector3 pos) const {
    PhysicsWorld* w = world();
    auto* shape = static_cast<btConvexShape*>(collisionShape());
    for (int i = 0; i < 4; ++i) {
        auto found = w->overlaps(*shape, pos, Quaternion::identity(), sceneObject().layer, collisionObject());
        if (found.empty()) break;
        for (const auto& p : found)
            pos += p.normal * (p.depth + skinWidth * 0.5f);
    }
    return pos;
}

CollisionFlags CharacterController::move(Vector3 motion) {
    Transform& t = transform();
    const float dt = engine().time().deltaTime();
    PhysicsWorld* w = world();
    if (!w || !collisionObject()) {
        t.translate(motion, Space::World);
        flags_ = CollisionFlags::None;
        velocity_ = dt > 0.0f ? motion / dt : Vector3::zero();
        return flags_;
    }
    w->syncTransforms();
    const Vector3 offset = t.transformPoint(center()) - t.position();
    const Vector3 start = t.position() + offset;
    const Vector3 scale = t.lossyScale();
    const float r = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.z));
    Pass base;
    base.world = w;
    base.shape = static_cast<const btConvexShape*>(collisionShape());
    base.capOffset = std::max(height_ * std::fabs(scale.y) * 0.5f - r, 0.0f);

    const Vector3 from = depenetrate(start);
    base.stepTop = from.y - base.capOffset - r + stepOffset + skinWidth;
    const Vector3 sideways{motion.x, 0.0f, motion.z};
    const float rise = std::max(motion.y, 0.0f);
    const float fall = std::max(-motion.y, 0.0f);

    // Up (by the step height when walking on the ground, and by any upward motion), across,
    // then down again by as much as the step lifted and any downward motion.
    auto attempt = [&](float step, Pass& pass) {
        Vector3 p = from;
        if (step + rise > 0.0f) {
            Pass up = pass;
            p = slide(p, {0.0f, step + rise, 0.0f}, false, up);
            const float lifted = p.y - from.y;
            if (rise > 0.0f && lifted < step + rise - Tiny) pass.flags = pass.flags | CollisionFlags::Above;
            step = std::min(step, lifted);
        }
        p = slide(p, sideways, false, pass);
        const float drop = step + fall;
        if (drop > 0.0f) p = slide(p, {0.0f, -drop, 0.0f}, true, pass);
        return p;
    };
    Pass pass = base;
    Vector3 end = attempt(0.0f, pass);
    const Vector3 heading = sideways.normalized();
    auto progress = [&](Vector3 p) { return Vector3::dot(p - from, heading); };
    const bool walking = isGrounded() && stepOffset > 0.0f && sideways.sqrMagnitude() > Tiny * Tiny;
    if (walking && progress(end) < sideways.magnitude() - Tiny) {
        // Blocked on the ground: try again lifted by the step height, and keep that if it got
        // further and found ground to stand on.
        Pass stepped = base;
        const Vector3 high = attempt(stepOffset, stepped);
        if (stepped.landed && high.y > end.y + Tiny && progress(high) > progress(end) + Tiny) {
            pass = stepped;
            end = high;
        }
    }
    flags_ = pass.flags;
    t.setPosition(end - offset);
    collisionObject()->setWorldTransform(toBt(end, Quaternion::identity()));
    w->bulletWorld().updateSingleAabb(collisionObject());
    velocity_ = dt > 0.0f ? (end - start) / dt : Vector3::zero();
    return flags_;
}

} // namespace engine
