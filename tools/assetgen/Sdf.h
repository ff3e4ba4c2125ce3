#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace assetgen {

/// A box in space.
struct Box {
    engine::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    void grow(engine::Vector3 p, float r);
    bool contains(engine::Vector3 p) const;
    bool overlaps(const Box& o) const;
};

/// One solid of a shape: a capsule whose radius runs from `ra` at `a` to `rb` at `b`, or (with
/// `ellipsoid`) an axis-aligned ellipsoid at `a` with radii `radii`. `blend` is the radius of
/// the smooth union with what came before; a `carve` solid is subtracted instead.
struct Solid {
    engine::Vector3 a, b;
    float ra = 0, rb = 0;
    bool ellipsoid = false;
    engine::Vector3 radii{};
    float blend = 0.01f;
    bool carve = false;

    static Solid capsule(engine::Vector3 a, engine::Vector3 b, float ra, float rb, float blend = 0.01f);
    static Solid ellipse(engine::Vector3 c, engine::Vector3 radii, float blend = 0.01f);
    /// The same solid mirrored to the other side (x negated).
    Solid mirrored() const;
    float distance(engine::Vector3 p) const;
    Box bounds() const;
};

/// A signed distance (negative inside) made of solids in order: a smooth union of the added
/// ones, then the carved ones taken away. Far from every solid it reads `farAway`.
class Shape {
public:
    static constexpr float farAway = 0.05f;

    void add(const Solid& s);
    /// Adds the solid and its mirror image.
    void addPair(const Solid& s);
    /// Grows (positive) or shrinks the whole surface by `offset`.
    void setOffset(float offset) { offset_ = offset; }

    float distance(engine::Vector3 p) const;
    /// The outward unit normal, by central differences.
    engine::Vector3 normal(engine::Vector3 p) const;
    /// Moves `p` onto the surface along the gradient.
    engine::Vector3 project(engine::Vector3 p, int steps = 3) const;
    Box bounds() const;
    /// Indices of the solids that can change the distance anywhere inside `box`.
    std::vector<int> solidsNear(const Box& box) const;
    float distance(engine::Vector3 p, const std::vector<int>& near) const;

private:
    std::vector<Solid> solids_;
    std::vector<Box> reach_;
    float offset_ = 0;
};

} // namespace assetgen
