#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine {

/// Reads glTF 2.0 files (.gltf or .glb) into meshes of the left-handed world.
namespace GltfLoader {
/// Every triangle primitive of the file's first mesh, merged (tangents too, when it has them),
/// with the first skin's inverse bind matrices as bind poses. Throws EngineError naming the
/// file on failure.
std::shared_ptr<Mesh> load(const std::string& file);
/// As load, from the bytes of a .gltf (buffers embedded as data URIs) or a .glb; `name` names
/// it in messages. No file is opened.
std::shared_ptr<Mesh> loadFromMemory(const std::string& bytes, const std::string& name);
} // namespace GltfLoader

} // namespace engine
