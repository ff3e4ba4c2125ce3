#pragma once

#include "tools/assetgen/Sdf.h"
#include "tools/assetgen/TriMesh.h"

#include <functional>

namespace assetgen {

/// Evens out the triangles of a polygonised surface: a few rounds of moving each vertex toward
/// its neighbours' centre, each followed by a projection back onto `shape`.
void relax(TriMesh& mesh, const Shape& shape, int rounds);

/// A region of space: negative inside.
using Region = std::function<float(engine::Vector3)>;

/// Cuts `mesh` exactly along the zero set of `region`: every edge that crosses it is split at
/// the crossing, so the cut is a clean line of vertices on the mesh. Triangles of label `from`
/// (any label when `from` is negative) that lie inside get label `inside`; others are split but
/// keep their label.
void cut(TriMesh& mesh, const Region& region, int from, int inside);

} // namespace assetgen
