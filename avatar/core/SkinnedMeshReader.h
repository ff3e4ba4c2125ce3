#pragma once

#include "avatar/core/SkinnedMeshData.h"

#include <string>

namespace avatar {

/// Reads slot meshes from glTF 2.0 files.
struct SkinnedMeshReader {
    /// The first mesh of the file, its primitives merged, mirrored from glTF's right-handed
    /// axes into the engine's left-handed ones (x negated, v flipped); bone names are the names
    /// of the first skin's joint nodes. Throws std::runtime_error naming the file on failure.
    static SkinnedMeshData read(const std::string& file);
};

} // namespace avatar
