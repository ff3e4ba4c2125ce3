#pragma once

#include "avatar/core/OverlayData.h"
#include "avatar/core/ZELTextureMerge.h"
#include "engine/core/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Material;
class Texture;
} // namespace engine

namespace avatar {

class ZELData;
class ZELGeneratorBase;

/// The texture stage of one avatar: plans an atlas per material (one texture per colour
/// channel), then merges one overlay per slice, so that the work spreads over frames. The job
/// keeps what it planned (overlays, materials, atlases) and reaches the avatar and the
/// merge helper only through handles, so a recipe changed or an avatar destroyed meanwhile
/// cannot leave it reading freed memory.
class ZELTextureProcess {
public:
    /// Plans the atlases of `data`'s recipe at the generator's resolution divided by `scaleFactor`.
    void Prepare(ZELData& data, ZELGeneratorBase& generator, int scaleFactor = 1);
    /// Merges one overlay; true once every overlay is in and the materials hold the atlases, or
    /// at once when the avatar is gone.
    bool Work();
    bool finished() const { return finished_; }
    int sliceCount() const { return static_cast<int>(slices_.size()); }
    /// The avatar the job was prepared for, or nullptr once it is gone.
    ZELData* data() const { return data_.get(); }

private:
    struct Slice {
        size_t material;
        OverlayDataPtr overlay;
        /// Size of the slot's base texture, in whose pixels overlay rectangles are given.
        int baseWidth, baseHeight;
        AtlasArea slotArea;
        bool firstLayer;
        /// The slice's layer of its material's normal atlas; -1 for none.
        int normalLayer = -1;
    };
    struct Planned {
        std::string materialName;
        std::shared_ptr<engine::Material> material;
        std::vector<std::shared_ptr<engine::Texture>> atlases;
        /// What the normal atlas is made of; none without one, or when a texture could not be
        /// read while planning (the slices then lay theirs as they come, and nothing is kept).
        std::optional<std::vector<NormalLayer>> normalLayers;
        /// The normal atlas is the previous build's, kept as it is.
        bool normalsKept = false;
    };
    /// Where a slice lays its overlay: the slot's area, or the overlay's rectangle of it.
    static AtlasArea layerArea(const Slice& s);
    /// The slice's layer of the normal atlas as its overlay is now; throws when a texture
    /// cannot be read.
    static NormalLayer normalLayer(const Slice& s);
    void finish();

    engine::Handle<ZELData> data_;
    engine::Handle<ZELTextureMerge> merge_;
    std::vector<Planned> materials_;
    std::vector<Slice> slices_;
    size_t next_ = 0;
    bool finished_ = false;
};

/// A resumable texture generation job: the generator runs one slice of it per step.
class ZELGeneratorCoroutine {
public:
    ZELGeneratorCoroutine(ZELGeneratorBase& generator, ZELData& data,
                          std::unique_ptr<ZELTextureProcess> process, bool updateMaterialList,
                          int scaleFactor);
    /// One slice; true when finished.
    bool Work();
    bool updateMaterialList() const { return updateMaterialList_; }
    /// The avatar the job works for, or nullptr once it is gone.
    ZELData* data() const { return process_->data(); }

private:
    std::unique_ptr<ZELTextureProcess> process_;
    bool updateMaterialList_;
};

} // namespace avatar
