/*
 * Models a surface as a signed distance field blended from capsules and ellipsoids. Each added
 * solid is stored with a reach box, and a query folds in the solids whose reach holds the point:
 * the unions in the order they were added, then the carves, then the offset. Normals and
 * projection sample that same query. To sample many points in one region, fetch the solid indices
 * for its box once and pass them to the distance overload that takes a list.
 */
#include "tools/assetgen/Sdf.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

using engine::Vector3;

// A new Box is inverted (lo at 1e9, hi at -1e9), so the first call sets both corners. The point is
// taken by value, so a box may be grown around its own corner.
void Box::grow(Vector3 p, float r) {
    lo = Vector3::min(lo, p - Vector3{r, r, r});
    hi = Vector3::max(hi, p + Vector3{r, r, r});
}

bool Box::contains(Vector3 p) const {
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

bool Box::overlaps(const Box& o) const {
    return lo.x <= o.hi.x && lo.y <= o.hi.y && lo.z <= o.hi.z && o.lo.x <= hi.x && o.lo.y <= hi.y &&
           o.lo.z <= hi.z;
}

Solid Solid::capsule(Vector3 a, Vector3 b, float ra, float rb, float blend) {
    Solid s;
    s.a = a;
    s.b = b;
    s.ra = ra;
    s.rb = rb;
    s.blend = blend;
    return s;
}

Solid Solid::ellipse(Vector3 c, Vector3 radii, float blend) {
    Solid s;
    s.a = s.b = c;
    s.ellipsoid = true;
    s.radii = radii;
    s.blend = blend;
    return s;
}

Solid Solid::mirrored() const {
    Solid s = *this;
    s.a.x = -a.x;
    s.b.x = -b.x;
    return s;
}

float Solid::distance(Vector3 p) const {
    if (ellipsoid) {
        // A close bound of the ellipsoid's distance that is exact on the surface.
        const Vector3 q = p - a;
        // q1 has length 1 on the surface. With radii (1, 2, 1) and q = (0, 3, 0), k0 is 1.5 and k1
        // is 0.75, giving 1.5 * 0.5 / 0.75 = 1.
        const Vector3 q1{q.x / radii.x, q.y / radii.y, q.z / radii.z};
        const Vector3 q2{q1.x / radii.x, q1.y / radii.y, q1.z / radii.z};
        const float k0 = q1.magnitude(), k1 = q2.magnitude();
        // At the centre the quotient would be 0 / 0; the nearest surface lies one smallest radius
        // away.
        if (k1 < 1e-9f) return -std::min({radii.x, radii.y, radii.z});
        return k0 * (k0 - 1.0f) / k1;
    }
    const Vector3 ab = b - a;
    const float len2 = Vector3::dot(ab, ab);
    // When both ends coincide t stays 0, which leaves a sphere of radius ra.
    const float t = len2 > 0 ? std::clamp(Vector3::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).magnitude() - (ra + (rb - ra) * t);
}

Box Solid::bounds() const {
    Box box;
    if (ellipsoid) {
        box.lo = a - radii;
        box.hi = a + radii;
    } else {
        box.grow(a, ra);
        box.grow(b, rb);
    }
    return box;
}

void Shape::add(const Solid& s) {
    solids_.push_back(s);
    Box reach = s.bounds();
    // smoothMin acts only on values closer than blend, so a union solid beyond this margin cannot
    // pull down a distance already at or under farAway.
    reach.grow(reach.lo, s.blend + farAway);
    reach.grow(reach.hi, s.blend + farAway);
    reach_.push_back(reach);
}

// A solid centred on x = 0 is its own mirror image and would blend with itself, swelling by a
// quarter of its blend; use add for those.
void Shape::addPair(const Solid& s) {
    add(s);
    add(s.mirrored());
}

namespace {

// The dip is deepest where a equals b: with k = 0.02 and both at 0.01, h is 1 and the result
// 0.005. From a difference of k on it is the plain minimum.
float smoothMin(float a, float b, float k) {
    if (k <= 0) return std::min(a, b);
    const float h = std::max(k - std::fabs(a - b), 0.0f) / k;
    return std::min(a, b) - h * h * k * 0.25f;
}

} // namespace

float Shape::distance(Vector3 p, const std::vector<int>& near) const {
    float d = farAway;
    bool any = false;
    for (int i : near) {
        const Solid& s = solids_[static_cast<size_t>(i)];
        if (s.carve || !reach_[static_cast<size_t>(i)].contains(p)) continue;
        const float di = s.distance(p);
        // The first solid takes a plain minimum, so it does not blend with the farAway starting
        // value.
        d = any ? smoothMin(d, di, s.blend) : std::min(d, di);
        any = true;
    }
    for (int i : near) {
        const Solid& s = solids_[static_cast<size_t>(i)];
        if (!s.carve || !reach_[static_cast<size_t>(i)].contains(p)) continue;
        // Subtraction is max(d, -s), written as a negated minimum. Without blend, d = -0.03 at a
        // point 0.01 inside the carve becomes 0.01, outside. Running after every union, a carve
        // also cuts solids added later.
        d = -smoothMin(-d, s.distance(p), s.blend);
    }
    return std::min(d, farAway) - offset_;
}

float Shape::distance(Vector3 p) const {
    // Reused between calls to save an allocation per sample; each thread has its own.
    static thread_local std::vector<int> all;
    all.resize(solids_.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    return distance(p, all);
}

Vector3 Shape::normal(Vector3 p) const {
    constexpr float e = 0.0005f;
    const Vector3 g{distance(p + Vector3{e, 0, 0}) - distance(p - Vector3{e, 0, 0}),
                    distance(p + Vector3{0, e, 0}) - distance(p - Vector3{0, e, 0}),
                    distance(p + Vector3{0, 0, e}) - distance(p - Vector3{0, 0, e})};
    const float len = g.magnitude();
    // The field is flat where it is capped at farAway, so there is no gradient and up stands in.
    return len > 1e-12f ? g / len : Vector3::up();
}

// Repeats the step because blended distances are approximate. Start within farAway of the surface,
// where the normal has a direction to give.
Vector3 Shape::project(Vector3 p, int steps) const {
    for (int i = 0; i < steps; ++i)
        p -= normal(p) * distance(p);
    return p;
}

// Carves can only remove, so they are skipped. With no union solid the box stays inverted and
// overlaps nothing.
Box Shape::bounds() const {
    Box box;
    for (size_t i = 0; i < solids_.size(); ++i)
        if (!solids_[i].carve) {
            const Box b = solids_[i].bounds();
            box.grow(b.lo, offset_ + 0.01f);
            box.grow(b.hi, offset_ + 0.01f);
        }
    return box;
}

// Indices come out ascending, which keeps the blend order the distance depends on.
std::vector<int> Shape::solidsNear(const Box& box) const {
    std::vector<int> near;
    for (size_t i = 0; i < solids_.size(); ++i)
        if (reach_[i].overlaps(box)) near.push_back(static_cast<int>(i));
    return near;
}

} // namespace assetgen
