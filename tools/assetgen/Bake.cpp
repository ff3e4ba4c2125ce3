/*
 * Bakes a painter's answers into square albedo and normal textures through a mesh's UV layout. The
 * mesh is checked and given tangents if it has none, then one pass records which triangle each
 * texel shows, and worker threads paint the texels row by row from that read-only table. Only when
 * all rows are done are the painted areas grown into the background. The painter is called from
 * several threads at once, so it must not change shared state without its own locking.
 */
#include "tools/assetgen/Bake.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>

namespace assetgen {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

Vector3 xyz(Vector4 v) {
    return {v.x, v.y, v.z};
}

// The later passes index these arrays without checks, so this has to run before them. Empty
// tangents are accepted, meaning they are still to be computed.
void checkMesh(const BakeMesh& m) {
    const size_t n = m.positions.size();
    if (m.normals.size() != n || m.uvs.size() != n || (!m.tangents.empty() && m.tangents.size() != n))
        throw std::invalid_argument("bake mesh: positions, normals, uvs and tangents differ in count");
    if (m.indices.size() % 3 != 0)
        throw std::invalid_argument("bake mesh: index count is not a multiple of 3");
    for (std::uint32_t i : m.indices)
        if (i >= n) throw std::invalid_argument("bake mesh: index " + std::to_string(i) + " out of range");
}

/// The triangle and barycentric weights whose surface a texel centre shows.
struct Hit {
    // Stays -1 where no triangle covers the texel, which `bake` reads as background.
    std::int32_t triangle = -1;
    float b0 = 0, b1 = 0, b2 = 0;
};

/// Marks every texel whose centre lies in a triangle's UV footprint (edges included, so that
/// neighbouring triangles leave no gaps between them).
std::vector<Hit> rasterise(const BakeMesh& m, int size) {
    std::vector<Hit> hits(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float s = static_cast<float>(size);
    for (size_t t = 0; t * 3 < m.indices.size(); ++t) {
        const Vector2 a = m.uvs[m.indices[t * 3]] * s, b = m.uvs[m.indices[t * 3 + 1]] * s,
                      c = m.uvs[m.indices[t * 3 + 2]] * s;
        // Twice the signed area in texels; its sign depends on the winding in UV space. Dividing
        // the weights by it makes them positive inside for either winding, so mirrored charts work
        // too.
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(area) < 1e-12f) continue;
        // Texel x has its centre at x + 0.5, hence the half subtracted here. The box is slightly
        // generous: a triangle from 2.7 to 5.2 tries columns 2 to 5, and the weights then reject
        // centres 2.5 and 5.5. Clamping drops whatever lies outside the texture.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}) - 0.5f)));
        const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}) - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}) - 0.5f)));
        const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}) - 0.5f)));
        constexpr float Edge = -1e-5f;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vector2 p{x + 0.5f, y + 0.5f};
                const float w0 = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
                const float w1 = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < Edge || w1 < Edge || w2 < Edge) continue;
                // Where triangles overlap or share an edge, the later one in index order wins.
                hits[static_cast<size_t>(y * size + x)] = {static_cast<std::int32_t>(t), w0, w1, w2};
            }
    }
    return hits;
}

/// Surface length per texel of each triangle: its world area over its texel area.
std::vector<float> footprints(const BakeMesh& m, int size) {
    // The default remains for triangles without area on the surface or in the texture. It also
    // keeps the footprint above zero, since paintTexel divides by it.
    std::vector<float> f(m.indices.size() / 3, 0.001f);
    for (size_t t = 0; t < f.size(); ++t) {
        const std::uint32_t i0 = m.indices[t * 3], i1 = m.indices[t * 3 + 1], i2 = m.indices[t * 3 + 2];
        const float world =
            Vector3::cross(m.positions[i1] - m.positions[i0], m.positions[i2] - m.positions[i0]).magnitude();
        const Vector2 e1 = (m.uvs[i1] - m.uvs[i0]) * static_cast<float>(size);
        const Vector2 e2 = (m.uvs[i2] - m.uvs[i0]) * static_cast<float>(size);
        const float texels = std::fabs(e1.x * e2.y - e2.x * e1.y);
        // Both values are twice an area, so the factor cancels. A right triangle with legs of 0.1
        // m over 50 texels gives sqrt(0.01 / 2500) = 0.002 m per texel.
        if (texels > 1e-9f && world > 0) f[t] = std::sqrt(world / texels);
    }
    return f;
}

// Clamps, then rounds to nearest: 0.5 becomes 128, the same byte that `bake` uses for a flat
// normal's x and y.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// Paints one texel: the sample at the point, and two more a footprint along the tangent and
/// the bitangent for the slope of the height.
void paintTexel(const BakeMesh& m, const Hit& h, float footprint, const Painter& painter,
                std::uint8_t* albedo, std::uint8_t* normal) {
    const auto t = static_cast<size_t>(h.triangle);
    const std::uint32_t i0 = m.indices[t * 3], i1 = m.indices[t * 3 + 1], i2 = m.indices[t * 3 + 2];
    const Vector3 p = m.positions[i0] * h.b0 + m.positions[i1] * h.b1 + m.positions[i2] * h.b2;
    Vector3 n = (m.normals[i0] * h.b0 + m.normals[i1] * h.b1 + m.normals[i2] * h.b2).normalized();
    // Opposed corner normals can cancel to zero, which would leave no frame to build on.
    if (n == Vector3::zero()) n = Vector3::up();
    // The handedness is taken from the first corner and not blended, as it is a sign and not a
    // quantity.
    const Vector4 tw = m.tangents[i0];
    Vector3 tan = xyz(m.tangents[i0]) * h.b0 + xyz(m.tangents[i1]) * h.b1 + xyz(m.tangents[i2]) * h.b2;
    // Interpolation tilts the tangent off the plane, so the part along the normal is removed. If
    // nothing is left, any perpendicular will do; the axis crossed with `n` is switched when `n`
    // is nearly vertical, where crossing with up would come close to zero.
    tan = (tan - n * Vector3::dot(n, tan)).normalized();
    if (tan == Vector3::zero())
        tan = Vector3::cross(n, std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
    const Vector3 bit = Vector3::cross(n, tan) * (tw.w < 0 ? -1.0f : 1.0f);

    const SurfaceSample s = painter({p, n, footprint, false});
    // The two extra points lie on the tangent plane, not on the curved mesh, and reuse the normal
    // of the centre.
    const float ht = painter({p + tan * footprint, n, footprint, true}).height;
    const float hb = painter({p + bit * footprint, n, footprint, true}).height;
    // The normal leans away from rising height. With a footprint of 0.002 and a rise of 0.002
    // along the tangent, it is (-1, 0, 1) normalised, stored as the bytes 37, 128, 218.
    const Vector3 tn = Vector3{-(ht - s.height) / footprint, -(hb - s.height) / footprint, 1.0f}.normalized();

    const std::uint8_t alpha = toByte(s.albedo.a);
    albedo[0] = toByte(s.albedo.r), albedo[1] = toByte(s.albedo.g), albedo[2] = toByte(s.albedo.b);
    albedo[3] = alpha;
    normal[0] = toByte(tn.x * 0.5f + 0.5f), normal[1] = toByte(tn.y * 0.5f + 0.5f);
    normal[2] = toByte(tn.z * 0.5f + 0.5f), normal[3] = alpha;
}

/// Runs `rowWork(y)` for every row on `threads` workers.
template <typename F> void forEachRow(int rows, int threads, const F& rowWork) {
    std::atomic<int> next{0};
    auto worker = [&] {
        // The atomic increment hands each row to exactly one worker, and a worker that finishes
        // early simply takes the next, which evens out rows of unequal cost.
        for (int y = next++; y < rows; y = next++)
            rowWork(y);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works as well.
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(worker);
    worker();
    for (auto& t : pool)
        t.join();
}

/// Grows the painted texels outwards one ring per pass: an empty texel next to filled ones takes
/// their average, so that filtering and mipmaps at a chart's border read its own colours.
void dilate(BakedTexture& tex, int rings) {
    const int n = tex.size;
    for (int pass = 0; pass < rings; ++pass) {
        // Tests go against the states from before the pass, so a texel filled now can't feed its
        // neighbour until the next one. Otherwise a colour would run along the whole row in a
        // single pass. Colours can be read in place, since a pass writes only texels that were
        // background when it began.
        const std::vector<Texel> before = tex.texels;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const auto i = static_cast<size_t>(y * n + x);
                if (before[i] != Texel::Background) continue;
                int sum[8] = {}, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= n || yy >= n) continue;
                        const auto j = static_cast<size_t>(yy * n + xx);
                        if (before[j] == Texel::Background) continue;
                        for (int c = 0; c < 4; ++c)
                            sum[c] += tex.albedo[j * 4 + static_cast<size_t>(c)],
                                sum[4 + c] += tex.normal[j * 4 + static_cast<size_t>(c)];
                        ++count;
                    }
                if (!count) continue;
                // Adding half the count rounds to nearest: a sum of 5 over 2 neighbours gives 3.
                // Alpha is averaged with the rest, so coverage spreads along with colour.
                for (int c = 0; c < 4; ++c) {
                    tex.albedo[i * 4 + static_cast<size_t>(c)] =
                        static_cast<std::uint8_t>((sum[c] + count / 2) / count);
                    tex.normal[i * 4 + static_cast<size_t>(c)] =
                        static_cast<std::uint8_t>((sum[4 + c] + count / 2) / count);
                }
                tex.texels[i] = Texel::Dilated;
            }
    }
}

} // namespace

void computeTangents(BakeMesh& m) {
    checkMesh(m);
    const size_t n = m.positions.size();
    std::vector<Vector3> alongU(n), upImage(n);
    for (size_t t = 0; t * 3 < m.indices.size(); ++t) {
        const std::uint32_t i0 = m.indices[t * 3], i1 = m.indices[t * 3 + 1], i2 = m.indices[t * 3 + 2];
        const Vector3 e1 = m.positions[i1] - m.positions[i0], e2 = m.positions[i2] - m.positions[i0];
        const Vector2 d1 = m.uvs[i1] - m.uvs[i0], d2 = m.uvs[i2] - m.uvs[i0];
        const float det = d1.x * d2.y - d2.x * d1.y;
        // A triangle with no area in UV space has no direction of u. Vertices used only by such
        // triangles get the fallback tangent below.
        if (std::fabs(det) < 1e-12f) continue;
        const Vector3 du = (e1 * d2.y - e2 * d1.y) / det; // dP/du
        const Vector3 dv = (e2 * d1.x - e1 * d2.x) / det; // dP/dv, v down the image
        // v runs down the image, so subtracting its direction gathers the one pointing up.
        for (std::uint32_t i : {i0, i1, i2})
            alongU[i] += du, upImage[i] -= dv;
    }
    m.tangents.assign(n, Vector4{1, 0, 0, 1});
    for (size_t i = 0; i < n; ++i) {
        const Vector3 nrm = m.normals[i].normalized();
        Vector3 t = (alongU[i] - nrm * Vector3::dot(nrm, alongU[i])).normalized();
        if (t == Vector3::zero())
            t = Vector3::cross(nrm, std::fabs(nrm.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
        // Compares the bitangent the convention would give with the real up direction; mirrored
        // charts come out as -1.
        const float w = Vector3::dot(Vector3::cross(nrm, t), upImage[i]) < 0 ? -1.0f : 1.0f;
        m.tangents[i] = {t.x, t.y, t.z, w};
    }
}

void append(BakeMesh& mesh, const BakeMesh& more) {
    // Taken before the positions grow, as is the tangent test below. With 4 vertices already
    // present, index 2 of `more` becomes 6.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    // A mesh with no vertices passes this test, so building up from an empty one keeps the
    // tangents.
    if (mesh.tangents.size() != mesh.positions.size() || more.tangents.size() != more.positions.size())
        mesh.tangents.clear();
    else
        mesh.tangents.insert(mesh.tangents.end(), more.tangents.begin(), more.tangents.end());
    mesh.positions.insert(mesh.positions.end(), more.positions.begin(), more.positions.end());
    mesh.normals.insert(mesh.normals.end(), more.normals.begin(), more.normals.end());
    mesh.uvs.insert(mesh.uvs.end(), more.uvs.begin(), more.uvs.end());
    for (std::uint32_t i : more.indices)
        mesh.indices.push_back(base + i);
}

BakedTexture bake(const BakeMesh& input, int size, const Painter& painter, const BakeOptions& options) {
    if (size <= 0) throw std::invalid_argument("bake: the texture size must be positive");
    checkMesh(input);
    BakeMesh withTangents;
    const BakeMesh* mesh = &input;
    // The caller's mesh is const, so tangents are computed on a copy that lives until the end of
    // the bake.
    if (input.tangents.empty()) {
        withTangents = input;
        computeTangents(withTangents);
        mesh = &withTangents;
    }

    BakedTexture tex;
    tex.size = size;
    const size_t texels = static_cast<size_t>(size) * static_cast<size_t>(size);
    tex.albedo.assign(texels * 4, 0);
    tex.normal.assign(texels * 4, 0);
    // Background holds a flat normal with zero alpha.
    for (size_t i = 0; i < texels; ++i)
        tex.normal[i * 4] = 128, tex.normal[i * 4 + 1] = 128, tex.normal[i * 4 + 2] = 255;
    tex.texels.assign(texels, Texel::Background);

    const std::vector<Hit> hits = rasterise(*mesh, size);
    const std::vector<float> footprint = footprints(*mesh, size);
    // hardware_concurrency may return 0 when the count is unknown; the clamp then gives one
    // thread.
    const int threads = options.threads > 0
                            ? options.threads
                            : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    // Each row touches only its own texels in the three output arrays, so the workers need no
    // lock.
    forEachRow(size, threads, [&](int y) {
        for (int x = 0; x < size; ++x) {
            const auto i = static_cast<size_t>(y * size + x);
            const Hit& h = hits[i];
            if (h.triangle < 0) continue;
            paintTexel(*mesh, h, footprint[static_cast<size_t>(h.triangle)], painter, &tex.albedo[i * 4],
                       &tex.normal[i * 4]);
            tex.texels[i] = Texel::Painted;
        }
    });
    // By default a 512 texture grows 4 rings, and a 128 one gets 2 instead of 1.
    dilate(tex, options.dilation >= 0 ? options.dilation : std::max(2, size / 128));
    return tex;
}

} // namespace assetgen
