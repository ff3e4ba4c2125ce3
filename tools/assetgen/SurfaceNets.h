#pragma once

#include "tools/assetgen/Sdf.h"
#include "tools/assetgen/TriMesh.h"

namespace assetgen {

/// The surface of `shape` inside `box`, polygonised on an even grid of `cell` metres: one
/// vertex per cell the surface crosses, projected onto the surface, and two triangles per grid
/// edge it crosses. A closed surface inside the box gives a closed mesh. Every triangle gets
/// label 0.
TriMesh polygonise(const Shape& shape, const Box& box, float cell);

} // namespace assetgen
