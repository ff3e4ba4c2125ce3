/*
 * Lays a mesh's surface out flat in a square texture. `buildAtlas` gives each triangle the axis
 * direction it faces best, evens those choices out among neighbours, joins triangles of one label
 * and axis across shared edges, splits pieces whose projection overlaps itself and packs the
 * results at one common scale. `Chart::uv` then maps a position into a placed chart, and
 * `chartsFor` hands the charts on to another mesh by looking for close triangles. `projectAlong`
 * serves the overlap test, the chart sizes and the final coordinates, so a change to it must suit
 * all three.
 */
#include "tools/assetgen/UvAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace assetgen {

using engine::Vector2;
using engine::Vector3;

// A triangle facing its axis therefore keeps its winding in the texture instead of being mirrored.
// Lengths across the axis stay in metres; the depth along it is dropped.
Vector2 projectAlong(int axis, Vector3 p) {
    // Each axis's two texture directions e1, e2 make e1 x e2 the axis.
    switch (axis) {
    case 0:
        return {-p.z, p.y};
    case 1:
        return {p.z, p.y};
    case 2:
        return {p.x, -p.z};
    case 3:
        return {p.x, p.z};
    case 4:
        return {p.x, p.y};
    default:
        return {-p.x, p.y};
    }
}

Vector2 Chart::uv(Vector3 p) const {
    const Vector2 q = projectAlong(axis, p);
    // With offset 0.2, extent 0.1 and margin 0.01, results are held between 0.19 and 0.31, however
    // far outside the chart `p` projects.
    return {std::clamp(offset.x + (q.x - low.x) * scale, offset.x - margin, offset.x + extent.x + margin),
            std::clamp(offset.y + (q.y - low.y) * scale, offset.y - margin, offset.y + extent.y + margin)};
}

namespace {

int axisOf(Vector3 n) {
    // The normal's length does not matter here, as only the largest score counts. On a tie the
    // lower axis wins, so a zero normal gives axis 0.
    const float score[6] = {n.x, -n.x, n.y, -n.y, n.z, -n.z};
    return static_cast<int>(std::max_element(score, score + 6) - score);
}

Vector3 faceNormal(const TriMesh& m, size_t t) {
    const auto& tri = m.triangles[t];
    // Not normalised: its length is twice the triangle's area. Callers that compare it with a
    // threshold normalise it first.
    return Vector3::cross(m.positions[tri[1]] - m.positions[tri[0]],
                          m.positions[tri[2]] - m.positions[tri[0]]);
}

struct Group {
    int axis;
    std::vector<int> tris;
};

/// Whether the insides of two projected triangles overlap. Triangles that share an edge
/// overlap when they fold onto the same side of it; others when no edge direction separates them.
bool overlapping(const Vector2 (&a)[3], const Vector2 (&b)[3], const std::uint32_t (&ia)[3],
                 const std::uint32_t (&ib)[3]) {
    auto cross = [](Vector2 o, Vector2 p, Vector2 q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    // Corners are matched by vertex index, not by position. `sa[i]` is at least 0 where corner i
    // of `a` is also a corner of `b`.
    int shared = 0, sa[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (ia[i] == ib[j]) {
                sa[i] = j;
                ++shared;
            }
    if (shared >= 2) {
        // `e` collects the two shared corners of `a`, `ea` its free corner and `eb` the free
        // corner of `b`.
        int ea = -1, eb = -1, k = 0, e[2];
        for (int i = 0; i < 3; ++i)
            if (sa[i] >= 0)
                e[k++] = i;
            else
                ea = i;
        for (int j = 0; j < 3; ++j)
            if (ib[j] != ia[e[0]] && ib[j] != ia[e[1]]) eb = j;
        // The same three vertices cover the same area, so they count as overlapping.
        if (shared == 3 || ea < 0 || eb < 0) return true;
        // The signs tell on which side of the shared edge each free corner lies. Equal signs mean
        // a fold; a product of zero, from a triangle seen edge-on, does not count as one.
        const float s1 = cross(a[e[0]], a[e[1]], a[ea]), s2 = cross(a[e[0]], a[e[1]], b[eb]);
        return s1 * s2 > 0;
    }
    // Separating axes: the edge normals of both.
    for (const auto* tri : {&a, &b})
        for (int k = 0; k < 3; ++k) {
            const Vector2 p = (*tri)[k], q = (*tri)[(k + 1) % 3];
            const Vector2 n{q.y - p.y, p.x - q.x};
            float lo1 = 1e9f, hi1 = -1e9f, lo2 = 1e9f, hi2 = -1e9f;
            for (int i = 0; i < 3; ++i) {
                const float d1 = n.x * a[i].x + n.y * a[i].y, d2 = n.x * b[i].x + n.y * b[i].y;
                lo1 = std::min(lo1, d1), hi1 = std::max(hi1, d1);
                lo2 = std::min(lo2, d2), hi2 = std::max(hi2, d2);
            }
            const float len = std::sqrt(n.x * n.x + n.y * n.y);
            // One axis on which the intervals do not overlap is enough to separate the triangles:
            // [0, 2] and [1, 3] overlap by 1, [0, 1] and [1, 3] by 0. `n` is as long as the edge,
            // so scaling by `len` makes the tolerance 1e-7 metres, which lets triangles that
            // merely touch at a corner pass.
            if (std::min(hi1, hi2) - std::max(lo1, lo2) <= 1e-7f * len) return false;
        }
    return true;
}

/// Whether the projections of `tris` along `axis` overlap anywhere, triangle against triangle.
bool overlaps(const TriMesh& m, int axis, const std::vector<int>& tris) {
    constexpr float Cell = 0.005f;
    // Narrows the search: a triangle is entered in each 5 mm cell its bounding box touches, so two
    // that overlap must meet in some cell. The exact test still decides.
    std::unordered_map<std::int64_t, std::vector<int>> grid;
    auto projected = [&](int t, Vector2(&q)[3], std::uint32_t(&ids)[3]) {
        for (int k = 0; k < 3; ++k) {
            ids[k] = m.triangles[static_cast<size_t>(t)][static_cast<size_t>(k)];
            q[k] = projectAlong(axis, m.positions[ids[k]]);
        }
    };
    for (int t : tris) {
        Vector2 q[3];
        std::uint32_t ids[3];
        projected(t, q, ids);
        const int x0 = static_cast<int>(std::floor(std::min({q[0].x, q[1].x, q[2].x}) / Cell));
        const int x1 = static_cast<int>(std::floor(std::max({q[0].x, q[1].x, q[2].x}) / Cell));
        const int y0 = static_cast<int>(std::floor(std::min({q[0].y, q[1].y, q[2].y}) / Cell));
        const int y1 = static_cast<int>(std::floor(std::max({q[0].y, q[1].y, q[2].y}) / Cell));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                auto& bucket = grid[static_cast<std::int64_t>(x) * 1000003 + y];
                // Only triangles entered earlier are here, so `t` is not tested against itself. A
                // pair that shares several cells may be tested more than once.
                for (int other : bucket) {
                    Vector2 r[3];
                    std::uint32_t rids[3];
                    projected(other, r, rids);
                    if (overlapping(q, r, ids, rids)) return true;
                }
                bucket.push_back(t);
            }
    }
    return false;
}

/// Splits a group by depth along its axis until no piece overlaps itself.
void splitClean(const TriMesh& m, Group g, std::vector<Group>& out) {
    // A single triangle is accepted untested, which ends the recursion: larger groups split into
    // two non-empty halves, such as 5 into 2 and 3.
    if (g.tris.size() < 2 || !overlaps(m, g.axis, g.tris)) {
        out.push_back(std::move(g));
        return;
    }
    // Depth along the axis, then halves.
    const int comp = g.axis / 2;
    // Odd axes point the negative way, so the sign makes depth grow along the axis itself. Axis 5,
    // for example, reads component 2 (z) negated.
    const float sign = g.axis % 2 ? -1.0f : 1.0f;
    auto depth = [&](int t) {
        // The sum of the three corners orders triangles just as their mean would.
        float s = 0;
        for (auto v : m.triangles[static_cast<size_t>(t)])
            s += m.positions[v][comp];
        return sign * s;
    };
    std::sort(g.tris.begin(), g.tris.end(), [&](int a, int b) { return depth(a) < depth(b); });
    const auto half = g.tris.begin() + static_cast<std::ptrdiff_t>(g.tris.size() / 2);
    splitClean(m, {g.axis, std::vector<int>(g.tris.begin(), half)}, out);
    splitClean(m, {g.axis, std::vector<int>(half, g.tris.end())}, out);
}

struct UnionFind {
    std::vector<int> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    // Halves the path on the way up by pointing nodes at their grandparents, so later lookups are
    // shorter. Even a lookup therefore changes `parent`.
    int find(int x) {
        while (parent[static_cast<size_t>(x)] != x)
            x = parent[static_cast<size_t>(x)] = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
        return x;
    }
    void join(int a, int b) { parent[static_cast<size_t>(find(a))] = find(b); }
};

/// Shelf packing of rectangles (in texels) into a square of `size`; false when they do not fit.
bool pack(const std::vector<Vector2>& sizes, float size, std::vector<Vector2>& at) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, so that a shelf's first rectangle sets its height and little is wasted above
    // the rest. Equal heights fall back to the index, which keeps the layout the same from run to
    // run.
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return sizes[a].y != sizes[b].y ? sizes[a].y > sizes[b].y : a < b; });
    at.assign(sizes.size(), {});
    float x = 0, y = 0, row = 0;
    for (size_t i : order) {
        const Vector2 s = sizes[i];
        // Opens a new shelf above the current one. In a square of 100, widths 60 and 50 land on
        // two shelves.
        if (x + s.x > size) {
            x = 0;
            y += row;
            row = 0;
        }
        if (s.x > size || y + s.y > size) return false;
        at[i] = {x, y};
        // Rounding up keeps the corners on whole texels. `at` is filled as the loop goes, so after
        // a failure it holds a partial layout.
        x += std::ceil(s.x);
        row = std::max(row, std::ceil(s.y));
    }
    return true;
}

} // namespace

Atlas buildAtlas(const TriMesh& m, int textureSize) {
    const size_t n = m.triangles.size();
    std::vector<int> axis(n);
    for (size_t t = 0; t < n; ++t)
        axis[t] = axisOf(faceNormal(m, t));
    // Neighbours across edges; a triangle that faces nearly as well along the axis most of its
    // neighbours take joins them, so that charts do not break up into slivers.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<int>> edgeTris;
    // Sorting an edge's two vertices gives it one key, whichever way a triangle runs along it.
    for (size_t t = 0; t < n; ++t)
        for (int k = 0; k < 3; ++k)
            edgeTris[std::minmax(m.triangles[t][k], m.triangles[t][(k + 1) % 3])].push_back(
                static_cast<int>(t));
    std::vector<std::vector<int>> neighbours(n);
    for (const auto& [e, tris] : edgeTris)
        for (int a : tris)
            for (int b : tris)
                if (a != b && m.labels[static_cast<size_t>(a)] == m.labels[static_cast<size_t>(b)])
                    neighbours[static_cast<size_t>(a)].push_back(b);
    for (int pass = 0; pass < 4; ++pass) {
        // Votes read `axis` while changes go to `next`, so the outcome of a pass does not depend
        // on triangle order.
        std::vector<int> next = axis;
        for (size_t t = 0; t < n; ++t) {
            int votes[6] = {};
            for (int nb : neighbours[t])
                ++votes[axis[static_cast<size_t>(nb)]];
            const int best = static_cast<int>(std::max_element(votes, votes + 6) - votes);
            const Vector3 f = faceNormal(m, t).normalized();
            const float along[6] = {f.x, -f.x, f.y, -f.y, f.z, -f.z};
            // Takes two agreeing neighbours and a normal within about 72 degrees of the new axis
            // (cosine 0.3). A triangle with normal (0.6, 0, 0.8) starts on axis 4 (+z); if two of
            // its three neighbours are on axis 0 (+x), it moves there, since 0.6 > 0.3.
            if (best != axis[t] && votes[best] >= 2 && along[best] > 0.3f) next[t] = best;
        }
        axis = next;
    }
    UnionFind uf(n);
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> firstOfEdge;
    for (size_t t = 0; t < n; ++t)
        for (int k = 0; k < 3; ++k) {
            const auto e = std::minmax(m.triangles[t][k], m.triangles[t][(k + 1) % 3]);
            // Later triangles on an edge are compared with the first one recorded there. Differing
            // labels or axes leave the edge as a seam between charts.
            auto [it, fresh] = firstOfEdge.emplace(e, static_cast<int>(t));
            if (!fresh && axis[static_cast<size_t>(it->second)] == axis[t] &&
                m.labels[static_cast<size_t>(it->second)] == m.labels[t])
                uf.join(it->second, static_cast<int>(t));
        }
    // Ordered by root, so the charts come out in the same order for the same mesh.
    std::map<int, Group> byRoot;
    for (size_t t = 0; t < n; ++t) {
        Group& g = byRoot[uf.find(static_cast<int>(t))];
        // Joined triangles share one axis, so each of these assignments writes the same value.
        g.axis = axis[t];
        g.tris.push_back(static_cast<int>(t));
    }
    std::vector<Group> groups;
    for (auto& [root, g] : byRoot)
        splitClean(m, std::move(g), groups);

    Atlas atlas;
    atlas.chartOfTriangle.assign(n, 0);
    std::vector<Vector2> lo(groups.size()), extent(groups.size());
    for (size_t c = 0; c < groups.size(); ++c) {
        Vector2 l{1e9f, 1e9f}, h{-1e9f, -1e9f};
        for (int t : groups[c].tris) {
            atlas.chartOfTriangle[static_cast<size_t>(t)] = static_cast<int>(c);
            for (auto v : m.triangles[static_cast<size_t>(t)]) {
                const Vector2 q = projectAlong(groups[c].axis, m.positions[v]);
                l = {std::min(l.x, q.x), std::min(l.y, q.y)};
                h = {std::max(h.x, q.x), std::max(h.y, q.y)};
            }
        }
        lo[c] = l;
        extent[c] = {h.x - l.x, h.y - l.y};
    }
    // The largest scale (texels per metre) at which every chart, with its gutter, fits.
    const auto size = static_cast<float>(textureSize);
    const float gutter = Atlas::gutter(textureSize);
    auto sizesAt = [&](float texelsPerMetre) {
        std::vector<Vector2> s;
        // Room for the chart, a gutter on both sides and one spare texel: 0.1 m at 1000 texels per
        // metre with a gutter of 2 takes 100 + 4 + 1 = 105.
        for (const Vector2& e : extent)
            s.push_back({e.x * texelsPerMetre + 2 * gutter + 1, e.y * texelsPerMetre + 2 * gutter + 1});
        return s;
    };
    // Bisection between a scale that fits and one taken not to; 30 halvings narrow the range of
    // 1e5 to about 0.0001 texels per metre.
    float good = 0, bad = 1e5f;
    std::vector<Vector2> at, bestAt;
    for (int i = 0; i < 30; ++i) {
        const float mid = 0.5f * (good + bad);
        // A further gutter all round the square: the atlas may scale the texture down into a
        // slot's area, whose border then lies closer to the charts.
        if (pack(sizesAt(mid), size - 2 * gutter, at)) {
            good = mid;
            // A copy is needed because the next attempt overwrites `at`, even when it fails.
            // `bestAt` thus stays the layout that belongs to `good`.
            bestAt = at;
        } else {
            bad = mid;
        }
    }
    // Still empty when no tried scale fitted, as when the gutters alone overfill the square. A
    // mesh without triangles has no charts and ends here too, so callers must pass at least one.
    if (bestAt.empty())
        throw std::runtime_error(std::to_string(groups.size()) + " charts do not fit a texture of " +
                                 std::to_string(textureSize));
    for (size_t c = 0; c < groups.size(); ++c) {
        Chart chart;
        chart.axis = groups[c].axis;
        chart.scale = good / size;
        chart.low = lo[c];
        // One gutter for the border round the square and one for the chart's own. At size 512 the
        // gutter is 6, so a chart packed at 0 starts at texel 12.
        chart.offset = {(bestAt[c].x + 2 * gutter) / size, (bestAt[c].y + 2 * gutter) / size};
        chart.extent = {extent[c].x * chart.scale, extent[c].y * chart.scale};
        // Half a texel short of the gutter's edge, so a clamped point still lies inside its own
        // gutter.
        chart.margin = (gutter - 0.5f) / size;
        atlas.charts.push_back(chart);
    }
    return atlas;
}

std::vector<int> chartsFor(const Atlas& atlas, const TriMesh& reference, const TriMesh& mesh) {
    constexpr float Cell = 0.02f;
    auto centroid = [](const TriMesh& m, size_t t) {
        const auto& tri = m.triangles[t];
        return (m.positions[tri[0]] + m.positions[tri[1]] + m.positions[tri[2]]) / 3.0f;
    };
    auto key = [](int x, int y, int z) { return (static_cast<std::int64_t>(x) * 100003 + y) * 100003 + z; };
    std::unordered_map<std::int64_t, std::vector<int>> grid;
    // Triangles are filed by centroid alone, and their indices later look up `chartOfTriangle`.
    // `reference` must therefore be the mesh the atlas was built from, with its triangles in the
    // same order.
    for (size_t t = 0; t < reference.triangles.size(); ++t) {
        const Vector3 c = centroid(reference, t);
        grid[key(static_cast<int>(std::floor(c.x / Cell)), static_cast<int>(std::floor(c.y / Cell)),
                 static_cast<int>(std::floor(c.z / Cell)))]
            .push_back(static_cast<int>(t));
    }
    std::vector<int> out(mesh.triangles.size(), 0);
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        const Vector3 c = centroid(mesh, t);
        const Vector3 n = faceNormal(mesh, t);
        const int cx = static_cast<int>(std::floor(c.x / Cell)),
                  cy = static_cast<int>(std::floor(c.y / Cell)),
                  cz = static_cast<int>(std::floor(c.z / Cell));
        float best = std::numeric_limits<float>::max();
        // The box of 2 cm cells grows through reaches of 1, 2, 4 and 8 and stops at the first that
        // yields a triangle of the same label. If none does, the triangle keeps chart 0.
        for (int reach = 1; reach <= 8 && best == std::numeric_limits<float>::max(); reach *= 2)
            for (int x = cx - reach; x <= cx + reach; ++x)
                for (int y = cy - reach; y <= cy + reach; ++y)
                    for (int z = cz - reach; z <= cz + reach; ++z) {
                        auto it = grid.find(key(x, y, z));
                        if (it == grid.end()) continue;
                        for (int r : it->second) {
                            if (reference.labels[static_cast<size_t>(r)] != mesh.labels[t]) continue;
                            // Prefer a chart facing the triangle's way.
                            const float facing = Vector3::dot(
                                faceNormal(reference, static_cast<size_t>(r)).normalized(), n.normalized());
                            // Facing away costs 5 cm: a triangle 1 cm off that faces elsewhere
                            // scores 0.06 and loses to one 3 cm off that faces alike. This keeps
                            // the two sides of a thin part on their own charts. It is a penalty
                            // and not a ban, so a badly facing triangle can still win when nothing
                            // better is in reach.
                            const float d = (centroid(reference, static_cast<size_t>(r)) - c).magnitude() +
                                            (facing < 0.3f ? 0.05f : 0.0f);
                            if (d < best) {
                                best = d;
                                out[t] = atlas.chartOfTriangle[static_cast<size_t>(r)];
                            }
                        }
                    }
    }
    return out;
}

} // namespace assetgen
