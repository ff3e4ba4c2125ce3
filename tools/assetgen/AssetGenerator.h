#pragma once

#include <filesystem>

namespace assetgen {

/// Writes the human avatar assets (rig pose, races, DNA ranges, slot meshes as skinned binary glTF,
/// overlays with their textures, base and wardrobe recipes, colour tables) under `folder`.
void writeHumanAssets(const std::filesystem::path& folder);

} // namespace assetgen
