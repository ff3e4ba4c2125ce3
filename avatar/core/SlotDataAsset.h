#pragma once

#include "avatar/core/SkinnedMeshData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace avatar {

/// A slot asset: one skinned mesh part of an avatar (a body part or a garment).
struct SlotDataAsset {
    std::string slotName;
    /// The glTF file of the mesh, relative to the avatar assets folder.
    std::string meshFile;
    /// The material the slot's overlays are merged into.
    std::string materialName = "ZELDefault";
    SkinnedMeshData meshData;
};

using SlotDataAssetPtr = std::shared_ptr<SlotDataAsset>;

} // namespace avatar
