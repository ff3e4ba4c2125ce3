#pragma once

#include <tiny_gltf.h>

#include <string>
#include <string_view>

namespace engine {

/// Parses glTF 2.0 into tinygltf's model; the readers of meshes build on it. Failures throw
/// EngineError with the parser's message (not naming the file: the callers do).
namespace GltfFile {
/// A .glb file (by its extension) or a .gltf file, with the files it refers to.
tinygltf::Model read(const std::string& file);
/// The bytes of a .glb (by its magic) or of a .gltf whose buffers are embedded as data URIs.
/// Bytes in memory have no folder: no file is ever opened.
tinygltf::Model parse(std::string_view bytes);
} // namespace GltfFile

} // namespace engine
