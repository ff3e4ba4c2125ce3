#pragma once

#include "engine/render/Mesh.h"

#include <string>

namespace meshgen {

/// Writes a static mesh (positions, normals, texture coordinates, vertex colours, triangles) as
/// a glTF 2.0 file with an embedded buffer. The mesh is in the left-handed world; the file gets
/// it mirrored in x, the way the engine's loader reads it back.
void writeGltf(const engine::Mesh& mesh, const std::string& file);

} // namespace meshgen
