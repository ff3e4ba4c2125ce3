#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine {

/// Reads glTF 2.0 files (.gltf or .glb) into meshes of the left-handed world.
namespace GltfLoader {
/// Every triangle primitive of the file's first mesh, merged, with the first skin's inverse bind
/// matrices as bind poses. Throws EngineError naming the file on failure.
std::shared_ptr<Mesh> load(const std::string& file);
} // namespace GltfLoader

} // namespace engine
