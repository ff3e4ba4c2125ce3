#pragma once

#include "tools/assetgen/TriMesh.h"

#include <map>

namespace assetgen {

/// Collapses edges of `mesh` by least quadric error until each label is down to its target
/// triangle count (labels without a target keep theirs). Where labels meet, and along open
/// borders, vertices only slide along that line onto a neighbour of the same line, and a vertex
/// where three meet never moves; so the pieces of one label fit the pieces of its neighbours
/// exactly at every step. Dead vertices are dropped and the mesh compacted.
void decimate(TriMesh& mesh, const std::map<int, size_t>& targets);

} // namespace assetgen
