#pragma once

#include "engine/math/Matrix4x4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Mesh;

/// What a renderer that skins in the vertex shader hands the backend: the mesh in its bind
/// pose with its bone weights, and one matrix per bone index.
struct SkinPalette {
    /// Bones one palette holds: 256 matrices are 16 KB, the uniform block size every GLES 3.0
    /// device offers. Meshes with more skin on the CPU.
    static constexpr size_t MaxBones = 256;

    const Mesh* mesh = nullptr;
    /// Per bone index, from the mesh's space to the world: the bone's world matrix times its
    /// bind pose.
    std::vector<Matrix4x4> matrices;
    /// The most bones that move one vertex of the mesh (1 to 4).
    int influences = 4;
    /// A new number whenever the matrices change, so the GPU copy is sent only then.
    std::uint64_t version = 0;
};

} // namespace engine
