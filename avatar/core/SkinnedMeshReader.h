#pragma once

#include "avatar/core/SkinnedMeshData.h"

#include <string>
#include <string_view>

namespace avatar {

/// Reads slot meshes from glTF 2.0 files.
struct SkinnedMeshReader {
    /// Each mesh of the file is one level of detail, finest first (meshes[0] is level 0), its
    /// primitives merged, mirrored from glTF's right-handed axes into the engine's left-handed
    /// ones (x negated, v flipped); bone names are the names of the first skin's joint nodes,
    /// which every level shares. Everything is checked before it is read: every element inside
    /// its buffer, attributes for every vertex of every primitive, whole-number indices that
    /// form triangles of existing vertices, weighted joints the skin has, triangles in every
    /// coarser level. Throws std::runtime_error naming the file (and the level past 0).
    static SkinnedMeshData read(const std::string& file);
    /// The same from the bytes of a .gltf (buffers embedded) or .glb file; `name` names it in
    /// errors. It reads no other file.
    static SkinnedMeshData parse(std::string_view content, const std::string& name);
};

} // namespace avatar
