/*
 * Builds the vertex, normal, texture coordinate and index arrays of the built-in shapes. Sphere
 * and capsule hand a profile to revolve(), which sweeps it around y, while box, plane and quad lay
 * out their vertices directly and rock reshapes a finished sphere. Each builder ends in finish(),
 * which must come after the last change to the arrays. byName() maps a name to a builder with its
 * default arguments and keeps the result, so callers asking for the same name share one mesh.
 */
#include "engine/render/ProceduralMesh.h"

#include "engine/math/Noise.h"

#include <cmath>
#include <map>
#include <string>

namespace engine::ProceduralMesh {

namespace {
constexpr float Pi = 3.14159265358979f;

// Names the mesh and calls markModified() once the arrays are complete, so the bounds and version
// number match the final vertices.
std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m, const std::string& name) {
    m->name = name;
    m->markModified();
    return m;
}

/// Rows of (slices+1) vertices on a surface of revolution about y; `profile(t)` gives (radius, y).
template <class Profile> void revolve(Mesh& m, int slices, int rows, Profile profile) {
    // Both loops include their end value, giving rows + 1 rings of slices + 1 vertices. The last
    // vertex of a ring repeats the position of the first, because the seam needs u = 0 on one side
    // and u = 1 on the other. Slices and rows must be at least 1, since both are divisors.
    for (int r = 0; r <= rows; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rows);
        auto [radius, y, ny] = profile(t);
        for (int s = 0; s <= slices; ++s) {
            float a = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(slices);
            float cx = std::cos(a), cz = std::sin(a);
            m.vertices.push_back({radius * cx, y, radius * cz});
            // The profile's third value is the y part of a unit normal, so the horizontal part
            // follows from Pythagoras: ny = 0.6 gives nr = 0.8. The clamp keeps rounding just past
            // 1 from producing a NaN.
            float nr = std::sqrt(std::max(0.0f, 1.0f - ny * ny));
            m.normals.push_back(Vector3{nr * cx, ny, nr * cz}.normalized());
            m.uv.push_back({static_cast<float>(s) / static_cast<float>(slices), t});
        }
    }
    const auto w = static_cast<std::uint32_t>(slices + 1);
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < slices; ++s) {
            // Lower left corner of the cell. With 32 slices w is 33, so row 1, slice 0 gives i =
            // 33 and the triangles 33, 66, 34 and 34, 66, 67.
            std::uint32_t i = static_cast<std::uint32_t>(r) * w + static_cast<std::uint32_t>(s);
            // Rows run from bottom to top; seen from outside, this order is clockwise.
            m.triangles.insert(m.triangles.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
        }
}
} // namespace

// Gives every face four vertices of its own, 24 in all, because corners shared between faces could
// not carry separate flat normals and texture coordinates.
std::shared_ptr<Mesh> box(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes (u to the right, v up, seen from outside).
    struct Face {
        Vector3 n, u, v;
    };
    const Face faces[6] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (int k = 0; k < 4; ++k) {
            // The signs walk around the face as (-1,-1), (1,-1), (1,1), (-1,1), and the texture
            // coordinates below map -1 to 0 and 1 to 1.
            float su = (k == 1 || k == 2) ? 1.0f : -1.0f, sv = (k >= 2) ? 1.0f : -1.0f;
            Vector3 p = f.n + f.u * su + f.v * sv;
            // Before scaling, p is a corner of the cube from -1 to 1. For a unit box h is 0.5, so
            // (-1,-1,-1) becomes (-0.5,-0.5,-0.5).
            m->vertices.push_back(Vector3::scale(p, h));
            m->normals.push_back(f.n);
            m->uv.push_back({(su + 1) * 0.5f, (sv + 1) * 0.5f});
        }
        // Corners 0 (-u,-v), 1 (+u,-v), 2 (+u,+v), 3 (-u,+v): 0-3-2 and 0-2-1 run clockwise.
        m->triangles.insert(m->triangles.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
    m->boxMapped = true;
    return finish(m, "box");
}

std::shared_ptr<Mesh> sphere(float radius, int slices, int stacks) {
    auto m = std::make_shared<Mesh>();
    revolve(*m, slices, stacks, [radius](float t) {
        // Latitude from -90 degrees at t = 0 to +90 at t = 1. Its sine is both the height over the
        // radius and the normal's y.
        float phi = Pi * (t - 0.5f);
        return std::tuple{radius * std::cos(phi), radius * std::sin(phi), std::sin(phi)};
    });
    return finish(m, "sphere");
}

std::shared_ptr<Mesh> capsule(float radius, float height, int slices) {
    auto m = std::make_shared<Mesh>();
    // Half the length of the straight part: height 2 and radius 0.5 leave 0.5. A height below
    // twice the radius gives 0, and the shape becomes a sphere taller than asked for.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int capRows = 8;
    // Eight rows per cap plus one for the straight side: rings 0 to 8 form the lower cap and 9 to
    // 17 the upper. Rings 8 and 9 both lie at latitude 0, at -half and +half, and the row between
    // them is the cylinder.
    const int rows = capRows * 2 + 1;
    revolve(*m, slices, rows, [=](float t) {
        // Recovers the ring number from t; rounding is needed because truncating a product
        // slightly under a whole number would pick the ring below.
        int r = static_cast<int>(std::lround(t * static_cast<float>(rows)));
        if (r <= capRows) {
            float phi = Pi * 0.5f * (static_cast<float>(r) / capRows - 1.0f);
            return std::tuple{radius * std::cos(phi), -half + radius * std::sin(phi), std::sin(phi)};
        }
        float phi = Pi * 0.5f * (static_cast<float>(r - capRows - 1) / capRows);
        return std::tuple{radius * std::cos(phi), half + radius * std::sin(phi), std::sin(phi)};
    });
    return finish(m, "capsule");
}

// Uses the same grid indexing as revolve(), with z in place of the rows; 10 cells give 121
// vertices and 200 triangles. Cells must be at least 1.
std::shared_ptr<Mesh> plane(float size, int cells) {
    auto m = std::make_shared<Mesh>();
    const auto w = static_cast<std::uint32_t>(cells + 1);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(cells),
                  v = static_cast<float>(z) / static_cast<float>(cells);
            m->vertices.push_back({(u - 0.5f) * size, 0.0f, (v - 0.5f) * size});
            m->normals.push_back(Vector3::up());
            m->uv.push_back({u, v});
        }
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z)
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
            std::uint32_t i = z * w + x;
            m->triangles.insert(m->triangles.end(), {i, i + w, i + 1, i + 1, i + w, i + w + 1});
        }
    return finish(m, "plane");
}

std::shared_ptr<Mesh> quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    const float hw = width * 0.5f, hh = height * 0.5f;
    m->vertices = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
    m->normals.assign(4, Vector3::back());
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->triangles = {0, 3, 2, 0, 2, 1};
    return finish(m, "quad");
}

std::shared_ptr<Mesh> rock(std::uint32_t seed, float radius) {
    auto m = sphere(radius, 20, 12);
    for (Vector3& v : m->vertices) {
        Vector3 d = v.normalized();
        float n = 0.6f * noise::value(d * 1.7f, seed) + 0.4f * noise::value(d * 3.9f, seed + 17u);
        // Moves the vertex along its own direction: n = 0 puts it at 0.7 of the radius and n = 1
        // at 1.25.
        v = d * (radius * (0.7f + 0.55f * n));
    }
    // The noise depends on the direction alone, so the vertices along the seam stay together.
    m->recalculateNormals();
    // sphere() has already finished the mesh once; this second call replaces its name and renews
    // bounds and version for the moved vertices.
    return finish(m, "rock:" + std::to_string(seed));
}

std::shared_ptr<Mesh> byName(const std::string& name) {
    // The cache holds its meshes until the program ends, and a change made to a returned mesh
    // shows up for everyone who asks for that name.
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> m;
    if (name == "box")
        m = box();
    else if (name == "sphere")
        m = sphere();
    else if (name == "capsule")
        m = capsule();
    else if (name == "plane")
        m = plane();
    else if (name == "quad")
        m = quad();
    else if (name == "rock")
        m = rock(1);
    else if (name.rfind("rock:", 0) == 0)
        m = rock(static_cast<std::uint32_t>(std::stoul(name.substr(5))));
    // Unknown names are not stored. "rock" and "rock:1" have equal shapes but separate entries, as
    // the key is the name as given.
    if (m) cache[name] = m;
    return m;
}

} // namespace engine::ProceduralMesh
