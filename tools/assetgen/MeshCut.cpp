/*
 * Edits a labelled triangle mesh in place: relax moves vertices and leaves the triangles alone,
 * while cut evaluates a region at every vertex and splits triangles by the signs at their corners.
 * New vertices and triangles are appended, so existing vertex indices stay valid and labels stay
 * parallel to triangles.
 */
#include "tools/assetgen/MeshCut.h"

#include <cmath>
#include <map>

namespace assetgen {

using engine::Vector3;

void relax(TriMesh& mesh, const Shape& shape, int rounds) {
    std::vector<Vector3> sum(mesh.positions.size());
    std::vector<int> count(mesh.positions.size());
    for (int r = 0; r < rounds; ++r) {
        std::fill(sum.begin(), sum.end(), Vector3{});
        std::fill(count.begin(), count.end(), 0);
        for (const auto& t : mesh.triangles)
            for (int k = 0; k < 3; ++k) {
                // All sums are gathered before any vertex moves, so the result does not depend on
                // vertex order. A neighbour shared by two triangles is added twice and counted
                // twice.
                sum[t[k]] += mesh.positions[t[(k + 1) % 3]] + mesh.positions[t[(k + 2) % 3]];
                count[t[k]] += 2;
            }
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            // A vertex in no triangle has no centre, and dividing by its count would divide by
            // zero.
            if (!count[v]) continue;
            const Vector3 centre = sum[v] / static_cast<float>(count[v]);
            mesh.positions[v] = shape.project(mesh.positions[v] + (centre - mesh.positions[v]) * 0.5f, 2);
        }
    }
}

void cut(TriMesh& mesh, const Region& region, int from, int inside) {
    std::vector<float> f(mesh.positions.size());
    for (size_t v = 0; v < f.size(); ++v) {
        f[v] = region(mesh.positions[v]);
        // No vertex exactly on the cut: it would leave slivers on both sides.
        if (std::fabs(f[v]) < 1e-7f) f[v] = 1e-7f;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> split;
    auto crossing = [&](std::uint32_t a, std::uint32_t b) {
        // Triangles sharing an edge may name its ends in either order; sorting them yields one
        // shared vertex, so no crack opens.
        const auto key = std::minmax(a, b);
        auto it = split.find(key);
        if (it != split.end()) return it->second;
        // The crossing on the edge, found by halving: a curved region is not linear along it.
        const Vector3 pa = mesh.positions[key.first], pb = mesh.positions[key.second];
        float lo = 0, hi = 1;
        const bool aInside = f[key.first] < 0;
        // lo stays on the first end's side and hi on the other, so the crossing remains bracketed.
        for (int step = 0; step < 24; ++step) {
            const float mid = 0.5f * (lo + hi);
            ((region(pa + (pb - pa) * mid) < 0) == aInside ? lo : hi) = mid;
        }
        const auto v = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.positions.push_back(pa + (pb - pa) * (0.5f * (lo + hi)));
        f.push_back(0);
        split.emplace(key, v);
        return v;
    };
    // Fixed beforehand, so the pieces appended below are not visited again.
    const size_t count = mesh.triangles.size();
    for (size_t t = 0; t < count; ++t) {
        const bool relabel = from < 0 || mesh.labels[t] == from;
        const auto tri = mesh.triangles[t];
        int neg = 0;
        for (int k = 0; k < 3; ++k)
            neg += f[tri[k]] < 0;
        if (neg == 0) continue;
        if (neg == 3) {
            if (relabel) mesh.labels[t] = inside;
            continue;
        }
        // Rotate so that vertex 0 is the lone one on its side.
        int lone = 0;
        for (int k = 0; k < 3; ++k) {
            const bool kNeg = f[tri[k]] < 0;
            if ((neg == 1) == kNeg) lone = k;
        }
        const std::uint32_t a = tri[lone], b = tri[(lone + 1) % 3], c = tri[(lone + 2) % 3];
        const std::uint32_t ab = crossing(a, b), ac = crossing(a, c);
        // Triangles of other labels are split too, so that no edge is left with a vertex in it.
        const int in = relabel ? inside : mesh.labels[t];
        // With from 2, inside 5 and two corners inside a triangle of label 2, the lone corner
        // keeps 2 and the other two pieces get 5.
        const int loneLabel = neg == 1 ? in : mesh.labels[t];
        const int restLabel = neg == 1 ? mesh.labels[t] : in;
        mesh.triangles[t] = {a, ab, ac};
        mesh.labels[t] = loneLabel;
        mesh.triangles.push_back({ab, b, c});
        mesh.labels.push_back(restLabel);
        mesh.triangles.push_back({ab, c, ac});
        mesh.labels.push_back(restLabel);
    }
}

} // namespace assetgen
