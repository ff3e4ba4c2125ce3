/*
 * Loads a slot's mesh on demand and caches it until the source changes.
 */
#include "avatar/core/SlotDataAsset.h"

#include "avatar/core/SkinnedMeshReader.h"

namespace avatar {

const SkinnedMeshData& SlotDataAsset::meshData() const {
    if (!mesh_)
        mesh_ = meshSource_.empty() ? SkinnedMeshData{} : SkinnedMeshReader::read(meshSource_.string());
    return *mesh_;
}

void SlotDataAsset::SetMeshSource(std::filesystem::path file) {
    meshSource_ = std::move(file);
    // Destroys the cached mesh, so references that meshData() returned earlier are invalid from
    // here on.
    mesh_.reset();
}

} // namespace avatar
