#pragma once

#include "avatar/core/SkinnedMeshData.h"

#include <string>
#include <string_view>

namespace avatar {

/// Reads slot meshes from glTF 2.0 files.
struct SkinnedMeshReader {
    /// The first mesh of the file, its primitives merged, mirrored from glTF's right-handed
    /// axes into the engine's left-handed ones (x negated, v flipped); bone names are the names
    /// of the first skin's joint nodes. The whole mesh is checked before it is read: every
    /// element inside its buffer, attributes for every vertex, whole-number indices that form
    /// triangles of existing vertices, weighted joints the skin has. Throws std::runtime_error
    /// naming the file on failure.
    static SkinnedMeshData read(const std::string& file);
    /// The same from the bytes of a .gltf (buffers embedded) or .glb file; `name` names it in
    /// errors. It reads no other file.
    static SkinnedMeshData parse(std::string_view content, const std::string& name);
};

} // namespace avatar
