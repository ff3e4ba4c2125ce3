#pragma once

#include "engine/math/Quaternion.h"

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

/// Writes the human avatar assets (rig pose, races, DNA ranges, slot meshes as skinned binary glTF,
/// overlays with their textures, base and wardrobe recipes, colour tables) under `folder`.
void writeHumanAssets(const std::filesystem::path& folder);

/// Writes the idle, walk and run clips of the humanoid rig to HumanLocomotion.json in `folder`;
/// `boneWorldRotation` is each bone's world rotation in the rig's base pose.
void writeLocomotionClips(const std::filesystem::path& folder,
                          const std::map<std::string, engine::Quaternion>& boneWorldRotation);

} // namespace assetgen
