/*
 * Grows one mesh by appending parts to shared vertex and index arrays. Boxes and lofts only work
 * out corner points; face then turns, shades and triangulates each polygon, while add copies a
 * finished mesh in with its own triangles. Each part starts at the current vertex count, which
 * offsets its indices.
 */
#include "tools/meshes/MeshBuilder.h"

#include <cmath>
#include <cstdint>

using namespace engine;

namespace meshgen {

namespace {
constexpr float Pi = 3.14159265358979f;

/// Coordinates of `p` on the plane most nearly facing `n`.
Vector2 project(Vector3 p, Vector3 n) {
    // Drops the axis where the normal is largest, which stretches the texture least: a normal of
    // (0, 1, 0) gives (x, z). Ties go to x, then y.
    const float ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    if (ax >= ay && ax >= az) return {p.z, p.y};
    if (ay >= az) return {p.x, p.z};
    return {p.x, p.y};
}
} // namespace

void MeshBuilder::face(std::vector<Vector3> corners, Vector3 inside, Color c) {
    if (corners.size() < 3) return;
    Vector3 center;
    for (Vector3 p : corners)
        center = center + p;
    center = center / static_cast<float>(corners.size());
    // Only the first three corners decide the normal, so they must not lie on one line; if they
    // do, the product is zero and the face is dropped below.
    Vector3 n = Vector3::cross(corners[1] - corners[0], corners[2] - corners[0]);
    // A triangle is front-facing when cross(b - a, c - a) points out of the solid.
    if (Vector3::dot(n, center - inside) < 0) {
        // Reversing the corners flips the winding, and the normal is negated to match it.
        std::vector<Vector3> reversed(corners.rbegin(), corners.rend());
        corners = reversed;
        n = n * -1.0f;
    }
    if (n.sqrMagnitude() < 1e-12f) return;
    n = n.normalized();
    // Each face gets vertices of its own, even where it touches another, so that its edges stay
    // hard.
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (Vector3 p : corners) {
        mesh_.vertices.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.uv.push_back(project(p, n) / uvSize);
        mesh_.colors.push_back(c);
    }
    // A fan around the first corner, which is why the polygon must be convex: a quad gives (0, 1,
    // 2) and (0, 2, 3).
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
        mesh_.triangles.insert(mesh_.triangles.end(), {base, base + i, base + i + 1});
}

void MeshBuilder::hexahedron(const std::array<Vector3, 8>& k, Color c) {
    Vector3 inside;
    for (Vector3 p : k)
        inside = inside + p;
    inside = inside / 8.0f;
    // Each face keeps one bit fixed; corners listed around the face.
    face({k[0], k[2], k[6], k[4]}, inside, c); // -x
    face({k[1], k[3], k[7], k[5]}, inside, c); // +x
    face({k[0], k[1], k[5], k[4]}, inside, c); // -y
    face({k[2], k[3], k[7], k[6]}, inside, c); // +y
    face({k[0], k[1], k[3], k[2]}, inside, c); // -z
    face({k[4], k[5], k[7], k[6]}, inside, c); // +z
}

void MeshBuilder::box(Vector3 center, Vector3 size, Color c, Quaternion rotation) {
    std::array<Vector3, 8> k;
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101, so it gets (0.5, -0.5, 0.5).
        const Vector3 s{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
        k[static_cast<size_t>(i)] = center + rotation * Vector3::scale(s, size);
    }
    hexahedron(k, c);
}

// Needs at least two rings, since each cap looks at its neighbour. They may run either way along
// z, because face settles the winding.
void MeshBuilder::loft(const std::vector<Ring>& rings, int sides, Color c, const Matrix4x4& placement) {
    auto corner = [&](const Ring& r, int i) {
        // Start half a side off the top so that a flat facet lies on top and one beneath.
        const float a = 2 * Pi * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        return placement.multiplyPoint3x4({r.x + r.w * std::sin(a), r.y + r.h * std::cos(a), r.z});
    };
    auto axis = [&](const Ring& r) { return placement.multiplyPoint3x4({r.x, r.y, r.z}); };
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        const Vector3 inside = (axis(rings[k]) + axis(rings[k + 1])) * 0.5f;
        for (int i = 0; i < sides; ++i) {
            // The modulo closes the ring. If the first two corners coincided, face would see a
            // zero normal and lose the whole facet, so one of them is removed.
            std::vector<Vector3> q{corner(rings[k], i), corner(rings[k], (i + 1) % sides),
                                   corner(rings[k + 1], (i + 1) % sides), corner(rings[k + 1], i)};
            // A ring shrunk to a point makes its quads triangles.
            if ((q[0] - q[1]).sqrMagnitude() < 1e-10f)
                q.erase(q.begin());
            else if ((q[2] - q[3]).sqrMagnitude() < 1e-10f)
                q.pop_back();
            face(q, inside, c);
        }
    }
    for (size_t end : {size_t{0}, rings.size() - 1}) {
        const Ring& r = rings[end];
        if (r.w < 1e-5f && r.h < 1e-5f) continue;
        const Ring& neighbour = rings[end == 0 ? 1 : end - 1];
        std::vector<Vector3> cap;
        for (int i = 0; i < sides; ++i)
            cap.push_back(corner(r, i));
        // The neighbouring ring's centre serves as the inside point, so the cap faces away from
        // it.
        face(cap, axis(neighbour), c);
    }
}

void MeshBuilder::add(const Mesh& m, const Matrix4x4& placement, Color c) {
    // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
    // turns (1, 1, 0) into (0.5, 1, 0) before normalizing. The placement must be invertible.
    const Matrix4x4 normalMatrix = placement.inverse().transpose();
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3 p = placement.multiplyPoint3x4(m.vertices[i]);
        mesh_.vertices.push_back(p);
        const Vector3 n =
            i < m.normals.size() ? normalMatrix.multiplyVector(m.normals[i]).normalized() : Vector3::up();
        mesh_.normals.push_back(n);
        mesh_.uv.push_back(i < m.uv.size() ? m.uv[i] : project(p, n) / uvSize);
        mesh_.colors.push_back(c);
    }
    for (std::uint32_t t : m.triangles)
        mesh_.triangles.push_back(base + t);
}

std::shared_ptr<Mesh> MeshBuilder::mesh(const std::string& name) const {
    // Works on a copy, so more parts can be added afterwards without changing the mesh returned.
    auto m = std::make_shared<Mesh>(mesh_);
    m->name = name;
    m->validate();
    m->markModified();
    return m;
}

} // namespace meshgen
