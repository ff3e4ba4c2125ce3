#pragma once

#include "fuzz/FuzzSupport.h"

namespace fuzz {

/// Writes the input as a glTF file for a reader that goes by the name: binary (.glb) when it
/// starts with the binary form's magic, JSON (.gltf) otherwise.
inline std::string writeGltf(const std::uint8_t* data, std::size_t size) {
    const bool binary = size >= 4 && text(data, 4) == "glTF";
    return writeScratch(binary ? "mesh.glb" : "mesh.gltf", data, size).string();
}

} // namespace fuzz
