#pragma once

#include "tools/assetgen/Sdf.h"
#include "tools/assetgen/TriMesh.h"

namespace assetgen {

/// The surface of `shape` inside `box`, polygonised on an even grid of `cell` metres: each cube
/// split into six tetrahedra the same way, the surface through each tetrahedron linear between
/// its corners' distances, its vertices on the grid's edges. So the mesh is a manifold without
/// exception: a closed surface inside the box gives a closed mesh. Every triangle gets label 0.
TriMesh polygonise(const Shape& shape, const Box& box, float cell);

} // namespace assetgen
