#pragma once

#include "avatar/core/SkinnedMeshData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace avatar {

/// A slot asset: one skinned mesh part of an avatar (a body part or a garment). Its mesh is read
/// from its file when first used, so that indexing the assets reads no mesh.
struct SlotDataAsset {
    std::string slotName;
    /// The glTF file of the mesh (.glb or .gltf), relative to the avatar assets folder.
    std::string meshFile;
    /// The material the slot's overlays are merged into.
    std::string materialName = "ZELDefault";

    /// The mesh: read from the mesh source on first use (std::runtime_error naming the file when it
    /// cannot be read, tried again on the next use); empty for a slot without a mesh.
    const SkinnedMeshData& meshData() const;
    /// Where meshData() reads from; a mesh already read is forgotten.
    void SetMeshSource(std::filesystem::path file);
    /// A mesh made in code.
    void SetMeshData(SkinnedMeshData mesh) { mesh_ = std::move(mesh); }
    bool MeshLoaded() const { return mesh_.has_value(); }

private:
    std::filesystem::path meshSource_;
    mutable std::optional<SkinnedMeshData> mesh_;
};

using SlotDataAssetPtr = std::shared_ptr<SlotDataAsset>;

} // namespace avatar
