/*
 * Turns a signed distance field into a triangle mesh in three passes over a grid cut into blocks.
 * The first samples the blocks near the surface, the second places a vertex in each sampled cell
 * whose corners have both signs, and the third spans crossed grid edges with two triangles over
 * the cells around them. Negative distances are inside and zero counts as outside, in all three
 * passes alike. Parallel tasks write only to their own block's entry and the lists are joined
 * serially, so vertex and triangle order does not depend on thread timing.
 */
#include "tools/assetgen/SurfaceNets.h"

#include "tools/assetgen/Parallel.h"

#include <cmath>
#include <unordered_map>

namespace assetgen {

using engine::Vector3;

namespace {

constexpr int B = 8; // cells per block side

struct Block {
    bool sampled = false;
    float sign = 1; // of a block too far from the surface to sample
    std::vector<int> near;
    // Samples sit on cell corners, so 8 cells a side need 9 x 9 x 9 of them. The last layer lies
    // on the next block's first, which lets a block's cells be read without touching its
    // neighbours. Empty while `sampled` is false, so `at` must not be called then.
    std::vector<float> d; // (B+1)^3 samples
    float at(int i, int j, int k) const { return d[static_cast<size_t>((i * (B + 1) + j) * (B + 1) + k)]; }
};

/// Moves `p` onto the zero set of `shape` using only the solids `near`.
Vector3 projectNear(const Shape& shape, const std::vector<int>& near, Vector3 p) {
    constexpr float e = 0.0005f;
    for (int step = 0; step < 3; ++step) {
        const float d = shape.distance(p, near);
        const Vector3 g{
            shape.distance(p + Vector3{e, 0, 0}, near) - shape.distance(p - Vector3{e, 0, 0}, near),
            shape.distance(p + Vector3{0, e, 0}, near) - shape.distance(p - Vector3{0, e, 0}, near),
            shape.distance(p + Vector3{0, 0, e}, near) - shape.distance(p - Vector3{0, 0, e}, near)};
        // The differences span 2e, so this is the field's slope per metre, 1 for a true distance.
        // Dividing by it corrects a stretched field: at d = 0.02 and slope 2 the step is 0.01. A
        // nearly flat field gives no direction, and its tiny slope would throw the point far away,
        // hence the break.
        const float len = g.magnitude() / (2 * e);
        if (len < 1e-6f) break;
        p -= g.normalized() * (d / len);
    }
    return p;
}

} // namespace

TriMesh polygonise(const Shape& shape, const Box& box, float h) {
    // Two spare cells on each side, matched by the 4 added to each count below, leave room for the
    // cells around a surface that reaches the faces of the box.
    const Vector3 origin = box.lo - Vector3{2 * h, 2 * h, 2 * h};
    int n[3];
    for (int a = 0; a < 3; ++a)
        n[a] = static_cast<int>(std::ceil((box.hi[a] - box.lo[a]) / h)) + 4;
    int nb[3];
    // Rounds up to whole blocks: 20 cells take (20 + 7) / 8 = 3 blocks.
    for (int a = 0; a < 3; ++a)
        nb[a] = (n[a] + B - 1) / B;
    const size_t blockCount = static_cast<size_t>(nb[0]) * nb[1] * nb[2];
    std::vector<Block> blocks(blockCount);
    // Undoes id = (bx * nb[1] + by) * nb[2] + bz, with z running fastest.
    auto blockCoords = [&](size_t id) {
        const int bz = static_cast<int>(id % nb[2]);
        const int by = static_cast<int>((id / nb[2]) % nb[1]);
        const int bx = static_cast<int>(id / (static_cast<size_t>(nb[2]) * nb[1]));
        return std::array<int, 3>{bx, by, bz};
    };
    auto point = [&](int i, int j, int k) { return origin + Vector3{i * h, j * h, k * h}; };

    // Sample only the blocks the surface may cross.
    parallelFor(blockCount, [&](size_t id) {
        const auto c = blockCoords(id);
        Box bb;
        bb.lo = point(c[0] * B, c[1] * B, c[2] * B);
        bb.hi = point(c[0] * B + B, c[1] * B + B, c[2] * B + B);
        Block& block = blocks[id];
        block.near = shape.solidsNear(bb);
        const Vector3 mid = (bb.lo + bb.hi) * 0.5f;
        const float dc = shape.distance(mid, block.near);
        block.sign = dc < 0 ? -1.0f : 1.0f;
        // Half the block's diagonal plus two cells: for h = 0.01 that is 0.069 + 0.02, about
        // 0.089. A surface farther than this from the centre cannot reach the block, as long as
        // the field does not overstate distances.
        if (std::fabs(dc) > 0.5f * std::sqrt(3.0f) * B * h + 2 * h) return;
        block.sampled = true;
        block.d.resize(static_cast<size_t>((B + 1) * (B + 1) * (B + 1)));
        for (int i = 0; i <= B; ++i)
            for (int j = 0; j <= B; ++j)
                for (int k = 0; k <= B; ++k)
                    block.d[static_cast<size_t>((i * (B + 1) + j) * (B + 1) + k)] =
                        shape.distance(point(c[0] * B + i, c[1] * B + j, c[2] * B + k), block.near);
    });

    // One vertex per crossed cell, found block by block.
    auto cellKey = [&](int i, int j, int k) { return (static_cast<std::int64_t>(i) * n[1] + j) * n[2] + k; };
    struct CellVertex {
        std::int64_t key;
        Vector3 p;
    };
    std::vector<std::vector<CellVertex>> found(blockCount);
    parallelFor(blockCount, [&](size_t id) {
        const Block& block = blocks[id];
        if (!block.sampled) return;
        const auto c = blockCoords(id);
        static const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                         {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
        static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                         {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (int i = 0; i < B; ++i)
            for (int j = 0; j < B; ++j)
                for (int k = 0; k < B; ++k) {
                    float v[8];
                    int inside = 0;
                    for (int q = 0; q < 8; ++q) {
                        v[q] = block.at(i + corner[q][0], j + corner[q][1], k + corner[q][2]);
                        inside += v[q] < 0;
                    }
                    // Corners all on one side mean no surface and no vertex. A cell beside a
                    // crossed edge has both signs, so the triangle pass can look for a vertex
                    // there.
                    if (inside == 0 || inside == 8) continue;
                    Vector3 sum{};
                    int crossings = 0;
                    for (const auto& e : edges) {
                        const float a = v[e[0]], b = v[e[1]];
                        if ((a < 0) == (b < 0)) continue;
                        // Linear zero between the corners: a = -1 and b = 3 give t = 0.25. The
                        // signs differ, so a - b cannot be zero.
                        const float t = a / (a - b);
                        const Vector3 pa{float(corner[e[0]][0]), float(corner[e[0]][1]),
                                         float(corner[e[0]][2])};
                        const Vector3 pb{float(corner[e[1]][0]), float(corner[e[1]][1]),
                                         float(corner[e[1]][2])};
                        sum += pa + (pb - pa) * t;
                        ++crossings;
                    }
                    const int gi = c[0] * B + i, gj = c[1] * B + j, gk = c[2] * B + k;
                    // Mean of the crossings in cell units, 0 to 1 on each axis. Mixed corner signs
                    // guarantee at least one crossing, so the division is sound.
                    const Vector3 local = sum / static_cast<float>(crossings);
                    Vector3 p = point(gi, gj, gk) + local * h;
                    const Vector3 projected = projectNear(shape, block.near, p);
                    // Keep the vertex inside its cell's neighbourhood, so that thin parts do not fold.
                    if ((projected - p).magnitude() < h) p = projected;
                    found[id].push_back({cellKey(gi, gj, gk), p});
                }
    });
    TriMesh mesh;
    std::unordered_map<std::int64_t, std::uint32_t> vertexOf;
    for (const auto& list : found)
        for (const CellVertex& cv : list) {
            // The index is taken before the push, so it is the position the vertex is about to
            // get.
            vertexOf.emplace(cv.key, static_cast<std::uint32_t>(mesh.positions.size()));
            mesh.positions.push_back(cv.p);
        }

    // Two triangles per crossed grid edge, over the four cells around it.
    std::vector<std::vector<std::array<std::uint32_t, 3>>> tris(blockCount);
    parallelFor(blockCount, [&](size_t id) {
        const Block& block = blocks[id];
        if (!block.sampled) return;
        const auto c = blockCoords(id);
        for (int i = 0; i < B; ++i)
            for (int j = 0; j < B; ++j)
                for (int k = 0; k < B; ++k) {
                    // Each grid point handles the three edges that leave it in the positive
                    // directions. As i, j and k stop short of B, an edge on a block boundary is
                    // handled by one block only.
                    const float d0 = block.at(i, j, k);
                    for (int axis = 0; axis < 3; ++axis) {
                        const int di = axis == 0, dj = axis == 1, dk = axis == 2;
                        const float d1 = block.at(i + di, j + dj, k + dk);
                        if ((d0 < 0) == (d1 < 0)) continue;
                        const int gi = c[0] * B + i, gj = c[1] * B + j, gk = c[2] * B + k;
                        // The two axes across the edge, and the four cells sharing it in order.
                        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
                        std::uint32_t quad[4];
                        bool ok = true;
                        // Steps in u and w that walk round the edge, so consecutive cells share a
                        // face and the quad does not cross itself. For an x edge u is y and w is
                        // z.
                        static const int ring[4][2] = {{-1, -1}, {0, -1}, {0, 0}, {-1, 0}};
                        for (int q = 0; q < 4; ++q) {
                            int g[3] = {gi, gj, gk};
                            g[u] += ring[q][0];
                            g[w] += ring[q][1];
                            auto it = vertexOf.find(cellKey(g[0], g[1], g[2]));
                            if (it == vertexOf.end()) {
                                ok = false;
                                break;
                            }
                            quad[q] = it->second;
                        }
                        if (!ok) continue;
                        const Vector3 p[4] = {mesh.positions[quad[0]], mesh.positions[quad[1]],
                                              mesh.positions[quad[2]], mesh.positions[quad[3]]};
                        Vector3 out{};
                        // Points from the inside end of the edge to the outside end, the way the
                        // triangles must face.
                        out[axis] = d0 < 0 ? 1.0f : -1.0f;
                        const bool flip = Vector3::dot(Vector3::cross(p[1] - p[0], p[2] - p[0]), out) < 0;
                        if (flip) {
                            // Exchanging two opposite corners reverses the winding but keeps both
                            // diagonals, so `p`, still in the old order, gives the right lengths
                            // below.
                            std::swap(quad[1], quad[3]);
                        }
                        // Split along the shorter diagonal.
                        if ((p[0] - p[2]).magnitude() <= (p[1] - p[3]).magnitude()) {
                            tris[id].push_back({quad[0], quad[1], quad[2]});
                            tris[id].push_back({quad[0], quad[2], quad[3]});
                        } else {
                            tris[id].push_back({quad[0], quad[1], quad[3]});
                            tris[id].push_back({quad[1], quad[2], quad[3]});
                        }
                    }
                }
    });
    for (const auto& list : tris)
        mesh.triangles.insert(mesh.triangles.end(), list.begin(), list.end());
    mesh.labels.assign(mesh.triangles.size(), 0);
    return mesh;
}

} // namespace assetgen
