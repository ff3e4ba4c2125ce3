/*
 * Simplifies a labelled triangle mesh by repeatedly collapsing the cheapest edge. Setup gives each
 * vertex a quadric, the set of labels around it and a list of its triangles, then queues the edges
 * that may go. The main loop pops candidates, skips those whose vertices have changed since, plans
 * and checks the rest again, and queues the surroundings of each collapse anew. Triangles are only
 * marked dead on the way, so indices stay valid until the mesh is rebuilt at the end.
 */
#include "tools/assetgen/Decimate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <queue>
#include <set>

namespace assetgen {

using engine::Vector3;

namespace {

// The upper half of a symmetric 4x4 matrix holding a weighted sum of squared distances to planes.
// For the plane y = 2 with weight 1, q[4] = 1, q[6] = -2 and q[9] = 4; the point y = 5 gives 25 -
// 20 + 4 = 9, the square of its distance 3. Normals must have unit length for this to hold.
struct Quadric {
    double q[10] = {};
    void addPlane(Vector3 n, Vector3 p, double w) {
        const double a = n.x, b = n.y, c = n.z, d = -Vector3::dot(n, p);
        const double v[10] = {a * a, a * b, a * c, a * d, b * b, b * c, b * d, c * c, c * d, d * d};
        for (int i = 0; i < 10; ++i)
            q[i] += w * v[i];
    }
    void add(const Quadric& o) {
        for (int i = 0; i < 10; ++i)
            q[i] += o.q[i];
    }
    double error(Vector3 p) const {
        const double x = p.x, y = p.y, z = p.z;
        return q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y +
               2 * q[5] * y * z + 2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9];
    }
};

// Stands in label sets beside the mesh's own labels, so an open border is treated like a line
// between two labels. No triangle may carry this value as its label.
constexpr int Border = -1;

class Decimator {
public:
    // The order matters: plan() reads the adjacency, the live flags, the counts and labelsOf_, so
    // all of them are complete before the first edge is pushed.
    Decimator(TriMesh& mesh, const std::map<int, size_t>& targets) : m_(mesh), targets_(targets) {
        const size_t nv = m_.positions.size();
        adj_.resize(nv);
        quadric_.resize(nv);
        stamp_.assign(nv, 0);
        alive_.assign(m_.triangles.size(), true);
        for (size_t t = 0; t < m_.triangles.size(); ++t) {
            for (auto v : m_.triangles[t])
                adj_[v].push_back(static_cast<std::uint32_t>(t));
            ++count_[m_.labels[t]];
            const auto& tri = m_.triangles[t];
            const Vector3 n = normalOf(tri);
            const double area = areaOf(tri);
            // A triangle without area has no normal and so no plane to add.
            if (area <= 0) continue;
            for (auto v : tri)
                quadric_[v].addPlane(n, m_.positions[tri[0]], area);
        }
        // Lines where labels meet and open borders hold their shape: a plane across each.
        forEachEdge([&](std::uint32_t a, std::uint32_t b, const std::vector<std::uint32_t>& tris) {
            if (tris.size() == 2 && m_.labels[tris[0]] == m_.labels[tris[1]]) return;
            const Vector3 e = m_.positions[b] - m_.positions[a];
            // Lies in the triangle and at right angles to the edge, so the plane contains the edge
            // and stands upright on the surface. Sliding along the line costs nothing, leaving it
            // sideways does. The squared edge length puts the weight on the same scale as the
            // areas above.
            const Vector3 across = Vector3::cross(e, normalOf(m_.triangles[tris[0]]));
            if (across.magnitude() < 1e-12f) return;
            const double w = 10.0 * static_cast<double>(e.magnitude() * e.magnitude());
            quadric_[a].addPlane(across.normalized(), m_.positions[a], w);
            quadric_[b].addPlane(across.normalized(), m_.positions[a], w);
        });
        for (std::uint32_t v = 0; v < nv; ++v)
            labelsOf_.push_back(labelSet(v));
        forEachEdge([&](std::uint32_t a, std::uint32_t b, const std::vector<std::uint32_t>&) { push(a, b); });
    }

    // Ends when the targets are met or no candidate is left, so a count can stay above its target
    // if the remaining edges may not collapse.
    void run() {
        while (!heap_.empty() && !done()) {
            const Entry e = heap_.top();
            heap_.pop();
            // Outdated entries are not searched for in the heap; a stamp that differs from the
            // vertex's current one exposes them here.
            if (stamp_[e.a] != e.sa || stamp_[e.b] != e.sb) continue;
            collapse(e);
        }
        compact();
    }

private:
    struct Entry {
        double cost;
        std::uint32_t a, b; // a goes, b stays (at `target`)
        unsigned sa, sb;
        Vector3 target;
        // Reversed, because std::priority_queue puts the greatest element on top and the cheapest
        // is wanted.
        bool operator<(const Entry& o) const { return cost > o.cost; }
    };

    Vector3 normalOf(const std::array<std::uint32_t, 3>& t) const {
        const Vector3 n =
            Vector3::cross(m_.positions[t[1]] - m_.positions[t[0]], m_.positions[t[2]] - m_.positions[t[0]]);
        const float len = n.magnitude();
        return len > 0 ? n / len : Vector3{};
    }
    double areaOf(const std::array<std::uint32_t, 3>& t) const {
        return 0.5 * Vector3::cross(m_.positions[t[1]] - m_.positions[t[0]],
                                    m_.positions[t[2]] - m_.positions[t[0]])
                         .magnitude();
    }

    // Ordering the two indices makes both triangles at an edge find the same key, whichever way
    // they run along it. It ignores alive_, so it fits only the setup, before anything has
    // collapsed.
    template <typename F> void forEachEdge(F f) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint32_t>> edges;
        for (size_t t = 0; t < m_.triangles.size(); ++t)
            for (int k = 0; k < 3; ++k)
                edges[std::minmax(m_.triangles[t][k], m_.triangles[t][(k + 1) % 3])].push_back(
                    static_cast<std::uint32_t>(t));
        for (const auto& [e, tris] : edges)
            f(e.first, e.second, tris);
    }

    /// Triangles alive around edge (a, b).
    std::vector<std::uint32_t> edgeTriangles(std::uint32_t a, std::uint32_t b) const {
        std::vector<std::uint32_t> out;
        for (auto t : adj_[a]) {
            if (!alive_[t]) continue;
            const auto& tri = m_.triangles[t];
            if (tri[0] == b || tri[1] == b || tri[2] == b) out.push_back(t);
        }
        return out;
    }

    /// The labels around v, with Border for a vertex on an open border.
    std::set<int> labelSet(std::uint32_t v) const {
        std::set<int> s;
        std::map<std::uint32_t, int> edgeUse;
        for (auto t : adj_[v]) {
            if (!alive_[t]) continue;
            s.insert(m_.labels[t]);
            for (auto w : m_.triangles[t])
                if (w != v) ++edgeUse[w];
        }
        // Around an inner vertex each neighbour is shared by exactly two triangles; any other
        // number marks a border. The size of the set then tells the vertex's freedom: one means
        // inner, two on a line, three or more a corner. A border vertex of label 4 gives {-1, 4},
        // which is a line.
        for (const auto& [w, n] : edgeUse)
            if (n != 2) s.insert(Border);
        return s;
    }

    bool done() const {
        for (const auto& [label, target] : targets_) {
            auto it = count_.find(label);
            if (it != count_.end() && it->second > target) return false;
        }
        return true;
    }

    /// Whether the edge may go, and onto what: the stay end and the target position.
    bool plan(std::uint32_t a, std::uint32_t b, Entry& e) const {
        const auto tris = edgeTriangles(a, b);
        if (tris.empty() || tris.size() > 2) return false;
        for (auto t : tris) {
            auto target = targets_.find(m_.labels[t]);
            // Each label touching the edge must still be above its target, so a seam edge goes
            // only while both sides have triangles to spare. An inner collapse takes two at once:
            // a count of 101 with target 100 ends at 99.
            if (target == targets_.end() || count_.at(m_.labels[t]) <= target->second) return false;
        }
        const auto& la = labelsOf_[a];
        const auto& lb = labelsOf_[b];
        const bool seamEdge = tris.size() == 1 || m_.labels[tris[0]] != m_.labels[tris[1]];
        Quadric q = quadric_[a];
        q.add(quadric_[b]);
        auto consider = [&](std::uint32_t go, std::uint32_t stay, Vector3 p, double& best) {
            const double c = q.error(p);
            if (c < best) {
                best = c;
                e.a = go;
                e.b = stay;
                e.target = p;
            }
        };
        double best = std::numeric_limits<double>::max();
        const Vector3 pa = m_.positions[a], pb = m_.positions[b];
        // Two inner vertices are free to meet at either end or halfway. When just one is inner, it
        // moves onto the other, which stays where it is so that the line keeps its shape.
        if (la.size() == 1 && lb.size() == 1) {
            if (seamEdge) return false;
            consider(a, b, pa, best);
            consider(a, b, pb, best);
            consider(a, b, (pa + pb) * 0.5f, best);
        } else if (la.size() == 1) {
            consider(a, b, pb, best);
        } else if (lb.size() == 1) {
            consider(b, a, pa, best);
        } else {
            // Both on a line: only along it, and never away from a corner.
            if (!seamEdge) return false;
            if (la.size() == 2 && lb.size() == 2) {
                if (la != lb) return false;
                // No midpoint here: one end slides onto the other, so the line keeps using
                // existing vertices.
                consider(a, b, pb, best);
                consider(b, a, pa, best);
            } else if (la.size() == 2 && std::includes(lb.begin(), lb.end(), la.begin(), la.end())) {
                consider(a, b, pb, best);
            } else if (lb.size() == 2 && std::includes(la.begin(), la.end(), lb.begin(), lb.end())) {
                consider(b, a, pa, best);
            } else {
                return false;
            }
        }
        e.cost = best;
        // Read after the direction is settled, since a and b may have been swapped.
        e.sa = stamp_[e.a];
        e.sb = stamp_[e.b];
        return true;
    }

    void push(std::uint32_t a, std::uint32_t b) {
        Entry e{};
        if (plan(a, b, e)) heap_.push(e);
    }

    bool acceptable(const Entry& e) const {
        // The link condition keeps the surface a manifold.
        const std::vector<std::uint32_t> na = ringOf(e.a), nb = ringOf(e.b);
        std::vector<std::uint32_t> common;
        std::set_intersection(na.begin(), na.end(), nb.begin(), nb.end(), std::back_inserter(common));
        // The only vertices next to both ends may be the tips of the triangles on the edge, two
        // inside and one on a border. A further shared neighbour would mean folding separate
        // sheets onto each other.
        if (common.size() != edgeTriangles(e.a, e.b).size()) return false;
        // No triangle may turn over or collapse.
        for (auto v : {e.a, e.b})
            for (auto t : adj_[v]) {
                if (!alive_[t]) continue;
                auto tri = m_.triangles[t];
                if ((tri[0] == e.a || tri[1] == e.a || tri[2] == e.a) &&
                    (tri[0] == e.b || tri[1] == e.b || tri[2] == e.b))
                    continue;
                const Vector3 before = normalOf(tri);
                // A triangle without area has no side to turn over to.
                if (before.magnitude() == 0) continue;
                Vector3 p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = (tri[k] == e.a || tri[k] == e.b) ? e.target : m_.positions[tri[k]];
                const Vector3 n = Vector3::cross(p[1] - p[0], p[2] - p[0]);
                const float len = n.magnitude();
                // Also refuses a turn of more than about 84 degrees, where the cosine drops below
                // 0.1.
                if (len < 1e-12f || Vector3::dot(n / len, before) < 0.1f) return false;
            }
        return true;
    }

    void collapse(const Entry& planned) {
        Entry e{};
        // Stamps do not cover the triangle counts, so a label may have reached its target since
        // this entry was queued. Planning again catches that. A refused edge returns only when a
        // collapse nearby pushes it again.
        if (!plan(planned.a, planned.b, e) || e.a != planned.a || !acceptable(e)) return;
        for (auto t : edgeTriangles(e.a, e.b)) {
            alive_[t] = false;
            --count_[m_.labels[t]];
        }
        // Triangles holding both ends are dead by now, so none is left with the same vertex twice,
        // and none enters the kept vertex's list a second time.
        for (auto t : adj_[e.a]) {
            if (!alive_[t]) continue;
            for (auto& v : m_.triangles[t])
                if (v == e.a) v = e.b;
            adj_[e.b].push_back(t);
        }
        adj_[e.a].clear();
        std::vector<std::uint32_t> kept;
        for (auto t : adj_[e.b])
            if (alive_[t]) kept.push_back(t);
        adj_[e.b] = kept;
        m_.positions[e.b] = e.target;
        // The kept vertex inherits the planes of the removed one, so error is measured against the
        // original surface throughout.
        quadric_[e.b].add(quadric_[e.a]);
        ++stamp_[e.a];
        ++stamp_[e.b];
        std::vector<std::uint32_t> ring = ringOf(e.b);
        labelsOf_[e.b] = labelSet(e.b);
        // Only edges at the kept vertex changed cost, and those of neighbours whose labels changed.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> again;
        for (auto w : ring) {
            again.push_back(std::minmax(e.b, w));
            std::set<int> labels = labelSet(w);
            if (labels == labelsOf_[w]) continue;
            labelsOf_[w] = std::move(labels);
            // Changed labels alter which collapses are allowed, so this neighbour's queued entries
            // are voided and its edges pushed afresh.
            ++stamp_[w];
            for (auto x : ringOf(w))
                again.push_back(std::minmax(w, x));
        }
        std::sort(again.begin(), again.end());
        again.erase(std::unique(again.begin(), again.end()), again.end());
        for (const auto& [x, y] : again)
            push(x, y);
    }

    /// The vertices sharing a triangle with v, each once.
    std::vector<std::uint32_t> ringOf(std::uint32_t v) const {
        // Sorted as well as unique, because the intersection in acceptable() needs ordered input.
        std::vector<std::uint32_t> ring;
        for (auto t : adj_[v])
            if (alive_[t])
                for (auto w : m_.triangles[t])
                    if (w != v) ring.push_back(w);
        std::sort(ring.begin(), ring.end());
        ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
        return ring;
    }

    void compact() {
        TriMesh out;
        // The largest index means not yet numbered. Vertices are numbered on first use by a live
        // triangle, so those without one drop out.
        std::vector<std::uint32_t> remap(m_.positions.size(), std::numeric_limits<std::uint32_t>::max());
        for (size_t t = 0; t < m_.triangles.size(); ++t) {
            if (!alive_[t]) continue;
            std::array<std::uint32_t, 3> tri{};
            for (int k = 0; k < 3; ++k) {
                auto v = m_.triangles[t][k];
                if (remap[v] == std::numeric_limits<std::uint32_t>::max()) {
                    remap[v] = static_cast<std::uint32_t>(out.positions.size());
                    out.positions.push_back(m_.positions[v]);
                }
                tri[k] = remap[v];
            }
            out.triangles.push_back(tri);
            out.labels.push_back(m_.labels[t]);
        }
        m_ = std::move(out);
    }

    TriMesh& m_;
    std::map<int, size_t> targets_;
    std::map<int, size_t> count_;
    std::vector<std::vector<std::uint32_t>> adj_;
    std::vector<Quadric> quadric_;
    std::vector<unsigned> stamp_;
    std::vector<bool> alive_;
    std::vector<std::set<int>> labelsOf_;
    std::priority_queue<Entry> heap_;
};

} // namespace

void decimate(TriMesh& mesh, const std::map<int, size_t>& targets) {
    Decimator(mesh, targets).run();
}

} // namespace assetgen
