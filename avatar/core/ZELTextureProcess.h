#pragma once

#include "avatar/core/ZELTextureMerge.h"

#include <memory>
#include <vector>

namespace engine {
class Texture;
}

namespace avatar {

class ZELData;
class ZELGeneratorBase;

/// The texture stage of one avatar: plans an atlas per material (one texture per colour
/// channel), then merges one overlay per slice, so that the work spreads over frames.
class ZELTextureProcess {
public:
    /// Plans the atlases of `data`'s recipe at the generator's resolution divided by `scaleFactor`.
    void Prepare(ZELData& data, ZELGeneratorBase& generator, int scaleFactor = 1);
    /// Merges one overlay; true once every overlay is in and the data's materials hold the atlases.
    bool Work();
    bool finished() const { return finished_; }
    int sliceCount() const { return static_cast<int>(slices_.size()); }

private:
    struct Slice {
        size_t material;
        size_t slot;
        size_t overlay;
    };
    void finish();

    ZELData* data_ = nullptr;
    ZELTextureMerge* merge_ = nullptr;
    std::vector<std::vector<AtlasArea>> areas_;
    std::vector<Slice> slices_;
    size_t next_ = 0;
    bool finished_ = false;
};

/// A resumable texture generation job: the generator runs one slice of it per step.
class ZELGeneratorCoroutine {
public:
    ZELGeneratorCoroutine(ZELGeneratorBase& generator, ZELData& data, std::unique_ptr<ZELTextureProcess> process,
                          bool updateMaterialList, int scaleFactor);
    /// One slice; true when finished.
    bool Work();
    bool updateMaterialList() const { return updateMaterialList_; }

private:
    std::unique_ptr<ZELTextureProcess> process_;
    bool updateMaterialList_;
};

} // namespace avatar
