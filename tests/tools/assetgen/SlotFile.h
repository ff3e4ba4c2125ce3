#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen_test {

/// One level of a slot's .glb, in the engine's axes (x mirrored back, v from the bottom).
struct SlotFileLevel {
    std::vector<engine::Vector3> positions, normals;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Vector4> tangents;
    std::vector<std::array<std::uint16_t, 4>> joints;
    std::vector<std::array<float, 4>> weights;
    std::vector<std::uint32_t> indices;
    size_t triangleCount() const { return indices.size() / 3; }
};

/// Every level of a slot's mesh and the bone names its joints index.
struct SlotFile {
    std::vector<std::string> boneNames;
    std::vector<SlotFileLevel> levels;
};

/// The generated assets folder.
std::filesystem::path assetsFolder();

/// The mesh of the slot named `slot`, found through its slot record.
SlotFile readSlot(const std::string& slot);

} // namespace assetgen_test
