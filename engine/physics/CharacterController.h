#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

/// Which parts of the mover's capsule touched something during a move.
enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
/// True when `flags` contains every bit of `part`.
constexpr bool hasFlags(CollisionFlags flags, CollisionFlags part) {
    return (flags & part) == part;
}

/// An upright capsule that code moves with collision: a move slides along what it meets, climbs
/// steps up to stepOffset, does not climb surfaces steeper than slopeLimit and keeps skinWidth
/// away from everything. It is a collider for others (casts and triggers see it) but is not
/// pushed by the simulation.
class CharacterController : public Collider {
public:
    /// Total capsule height including both caps (local units).
    float height() const { return height_; }
    void setHeight(float h);
    float radius() const { return radius_; }
    void setRadius(float r);
    /// Highest ledge a move climbs, world units.
    float stepOffset = 0.3f;
    /// Steepest surface a move walks up, degrees from the horizontal.
    float slopeLimit = 45.0f;
    /// Gap kept between the capsule and other colliders, world units.
    float skinWidth = 0.08f;

    /// Moves by `motion` (world units) as far as the colliders allow and reports what was
    /// touched. Without a physics world it moves freely.
    CollisionFlags move(Vector3 motion);
    /// The last move ended touching something below.
    bool isGrounded() const { return hasFlags(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    /// Velocity of the last move (units per second of the frame it ran in).
    Vector3 velocity() const { return velocity_; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) const override;
    bool alwaysStandalone() const override { return true; }
    bool isMover() const override { return true; }

private:
    struct Pass;
    /// Sweeps along `motion` from `pos`, sliding along surfaces; returns the end position.
    Vector3 slide(Vector3 pos, Vector3 motion, bool downward, Pass& pass) const;
    Vector3 depenetrate(Vector3 pos) const;
    bool steep(Vector3 normal) const;
    /// Whether a surface met while moving down can be stood on.
    bool walkableUnder(const RaycastHit& hit, Vector3 pos, const Pass& pass) const;

    float height_ = 2.0f;
    float radius_ = 0.5f;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
};

} // namespace engine
