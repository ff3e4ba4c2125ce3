/*
 * Turns a signed distance field, negative inside, into a triangle mesh in three passes over blocks
 * of cubes. The first samples distances at the grid points, in parallel, and drops blocks whose
 * centre lies too far from the surface to be crossed by it. The second, also parallel, cuts the
 * tetrahedra of each sampled block into triangles whose corners are numbered within that block.
 * The last runs on one thread after both and joins the blocks by the grid edges their corners lie
 * on. Each job writes only to its own block's element, so the parallel passes need no locks.
 */
#include "tools/assetgen/Polygonise.h"

#include "tools/assetgen/Parallel.h"

#include <cmath>
#include <map>

namespace assetgen {

using engine::Vector3;

namespace {

constexpr int B = 8; // cells per block side

struct Block {
    bool sampled = false;
    float sign = 1; // of a block too far from the surface to sample
    std::vector<int> near;
    // Laid out with i slowest and k fastest; the fill loop in polygonise and at() must keep the
    // same formula. The layer at index B repeats the next block's layer 0, so a block can be cut
    // without reading its neighbours. Stays empty when `sampled` is false, and at() must not be
    // called then.
    std::vector<float> d; // (B+1)^3 samples
    float at(int i, int j, int k) const { return d[static_cast<size_t>((i * (B + 1) + j) * (B + 1) + k)]; }
};

} // namespace

TriMesh polygonise(const Shape& shape, const Box& box, float h) {
    // Two spare cells on each side of the box: an extent of 10 cells gives n = 14, which rounds up
    // to 2 blocks, or 16 cells, along that axis.
    const Vector3 origin = box.lo - Vector3{2 * h, 2 * h, 2 * h};
    int n[3];
    for (int a = 0; a < 3; ++a)
        n[a] = static_cast<int>(std::ceil((box.hi[a] - box.lo[a]) / h)) + 4;
    int nb[3];
    for (int a = 0; a < 3; ++a)
        nb[a] = (n[a] + B - 1) / B;
    const size_t blockCount = static_cast<size_t>(nb[0]) * nb[1] * nb[2];
    std::vector<Block> blocks(blockCount);
    // Undoes id = (bx * nb[1] + by) * nb[2] + bz. With nb = {3, 4, 5}, id 33 gives bz 3, by 2 and
    // bx 1.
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
        // Half a block's diagonal is about 6.93 h, so a centre more than 8.93 h from the surface
        // leaves the whole block on one side of it, with 2 h to spare. This relies on the distance
        // changing no faster than the position does; a field that overstates distances would lose
        // pieces of surface here.
        if (std::fabs(dc) > 0.5f * std::sqrt(3.0f) * B * h + 2 * h) return;
        block.sampled = true;
        block.d.resize(static_cast<size_t>((B + 1) * (B + 1) * (B + 1)));
        for (int i = 0; i <= B; ++i)
            for (int j = 0; j <= B; ++j)
                for (int k = 0; k <= B; ++k)
                    block.d[static_cast<size_t>((i * (B + 1) + j) * (B + 1) + k)] =
                        shape.distance(point(c[0] * B + i, c[1] * B + j, c[2] * B + k), block.near);
    });

    // Each cube as six tetrahedra around its diagonal from corner 0 to corner 7 (corner bits:
    // x 1, y 2, z 4), the same in every cube, so that neighbours agree on their shared faces.
    static const int tetra[6][4] = {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7},
                                    {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7}};
    // Keys over the blocks' whole extent, which may reach past the grid's last point.
    const std::int64_t span1 = static_cast<std::int64_t>(nb[1]) * B + 1,
                       span2 = static_cast<std::int64_t>(nb[2]) * B + 1;
    // One number per grid point, the same from whichever block asks, since it takes grid indices
    // and not block ones. The spans count the points, one more than the cells: with 16 cells along
    // z, (0, 0, 16) gives 16 and (0, 1, 0) gives 17, so the last point of a row does not collide
    // with the next row's first.
    auto pointKey = [&](int i, int j, int k) {
        return (static_cast<std::int64_t>(i) * span1 + j) * span2 + k;
    };
    struct Crossing {
        std::int64_t a, b; // grid points, a < b
        Vector3 p;
    };
    struct Piece {
        std::vector<Crossing> crossings;
        std::vector<std::array<std::uint32_t, 3>> tris; // into `crossings`
    };
    std::vector<Piece> pieces(blockCount);
    parallelFor(blockCount, [&](size_t id) {
        const Block& block = blocks[id];
        if (!block.sampled) return;
        const auto c = blockCoords(id);
        Piece& piece = pieces[id];
        std::map<std::pair<std::int64_t, std::int64_t>, std::uint32_t> local;
        for (int i = 0; i < B; ++i)
            for (int j = 0; j < B; ++j)
                for (int k = 0; k < B; ++k) {
                    float d[8];
                    std::int64_t key[8];
                    Vector3 at[8];
                    int inside = 0;
                    for (int q = 0; q < 8; ++q) {
                        const int di = q & 1, dj = (q >> 1) & 1, dk = (q >> 2) & 1;
                        d[q] = block.at(i + di, j + dj, k + dk);
                        // No corner exactly on the surface: it would make triangles without area.
                        if (d[q] == 0) d[q] = 1e-9f;
                        inside += d[q] < 0;
                        const int gi = c[0] * B + i + di, gj = c[1] * B + j + dj, gk = c[2] * B + k + dk;
                        key[q] = pointKey(gi, gj, gk);
                        at[q] = point(gi, gj, gk);
                    }
                    if (inside == 0 || inside == 8) continue;
                    // Returns the vertex on the edge between two corners of opposite sign, made on
                    // first use and shared by the block's other tetrahedra. The ends are ordered
                    // by key so that an edge has one entry and is interpolated in the same
                    // direction everywhere. Distances -1 and 3 give s = 0.25; opposite signs keep
                    // the divisor from being zero.
                    auto crossing = [&](int qa, int qb) {
                        if (key[qa] > key[qb]) std::swap(qa, qb);
                        auto [it, fresh] = local.emplace(std::make_pair(key[qa], key[qb]), 0);
                        if (fresh) {
                            const float s = d[qa] / (d[qa] - d[qb]);
                            it->second = static_cast<std::uint32_t>(piece.crossings.size());
                            piece.crossings.push_back({key[qa], key[qb], at[qa] + (at[qb] - at[qa]) * s});
                        }
                        return it->second;
                    };
                    for (const auto& tet : tetra) {
                        int in[4], out[4], ni = 0, no = 0;
                        for (int q : tet)
                            (d[q] < 0 ? in[ni++] : out[no++]) = q;
                        if (ni == 0 || no == 0) continue;
                        // Outward: from the inside corners toward the outside ones.
                        Vector3 ci{}, co{};
                        for (int q = 0; q < ni; ++q)
                            ci += at[in[q]] / static_cast<float>(ni);
                        for (int q = 0; q < no; ++q)
                            co += at[out[q]] / static_cast<float>(no);
                        // Swaps two corners when the triangle's normal points from the outside
                        // corners toward the inside ones, so callers may pass the corners in
                        // either winding.
                        auto emit = [&](std::uint32_t a, std::uint32_t b, std::uint32_t e) {
                            const Vector3 pa = piece.crossings[a].p, pb = piece.crossings[b].p,
                                          pe = piece.crossings[e].p;
                            if (Vector3::dot(Vector3::cross(pb - pa, pe - pa), co - ci) < 0) std::swap(b, e);
                            piece.tris.push_back({a, b, e});
                        };
                        if (ni == 1 || no == 1) {
                            const int lone = ni == 1 ? in[0] : out[0];
                            const int* rest = ni == 1 ? out : in;
                            emit(crossing(lone, rest[0]), crossing(lone, rest[1]), crossing(lone, rest[2]));
                        } else {
                            // Two corners on each side cut the tetrahedron in a four-sided face.
                            // Consecutive crossings share a corner, so q0 to q3 run round its rim
                            // and the split along q0-q2 gives two triangles that do not overlap.
                            const std::uint32_t q0 = crossing(in[0], out[0]), q1 = crossing(in[0], out[1]),
                                                q2 = crossing(in[1], out[1]), q3 = crossing(in[1], out[0]);
                            emit(q0, q1, q2);
                            emit(q0, q2, q3);
                        }
                    }
                }
    });
    // One vertex per crossed grid edge across all blocks, in block order.
    TriMesh mesh;
    // An edge on a block's border has a crossing in several pieces; the first one met supplies the
    // position and the rest reuse its index. Going through the pieces by block number keeps the
    // vertex order independent of which thread finished first.
    std::map<std::pair<std::int64_t, std::int64_t>, std::uint32_t> vertexOf;
    for (const Piece& piece : pieces) {
        std::vector<std::uint32_t> global(piece.crossings.size());
        for (size_t x = 0; x < piece.crossings.size(); ++x) {
            const Crossing& cr = piece.crossings[x];
            auto [it, fresh] = vertexOf.emplace(std::make_pair(cr.a, cr.b), 0);
            if (fresh) {
                it->second = static_cast<std::uint32_t>(mesh.positions.size());
                mesh.positions.push_back(cr.p);
            }
            global[x] = it->second;
        }
        for (const auto& t : piece.tris)
            mesh.triangles.push_back({global[t[0]], global[t[1]], global[t[2]]});
    }
    mesh.labels.assign(mesh.triangles.size(), 0);
    return mesh;
}

} // namespace assetgen
