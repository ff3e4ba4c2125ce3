#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class Material;
class Mesh;
class SkinnedMeshRenderer;
class Texture;
} // namespace engine

namespace avatar {

class ZELData;

/// Level of detail of a built avatar on the same object: after every build it takes each
/// renderer's coarser meshes from the slots' own levels of detail, makes the levels the slots
/// do not bring by merging the full mesh's vertices on coarser grids, makes copies of the atlas
/// at half and a quarter of the size, and each frame shows the level that the avatar's height
/// on screen calls for, so that far avatars of a crowd cost less to skin, draw and sample.
class ZELSimpleLOD : public engine::Behaviour {
public:
    /// Levels are picked from the avatar's height as a fraction of the screen: at or above
    /// the first size level 0, at or above the second level 1, and so on. Level 0 is for
    /// close-ups: a whole figure filling most of the screen looks the same at level 1, with half
    /// the triangles to skin, shade and cast shadows from. Below 0.4 of the screen (under 290
    /// pixels at 720) a level 1 triangle covers about three pixels, and level 2 looks alike.
    std::vector<float> screenSizes{0.9f, 0.4f};
    /// Grid cells along the longest side of the mesh, per level from level 1, for the levels
    /// the slots do not bring.
    std::vector<int> meshCells{40, 18};
    /// Shadows come from the next coarser level than the one shown; at the coarsest, from
    /// that level's vertices merged on a grid of this many cells along the longest side
    /// (0: from the coarsest level itself).
    int shadowCells = 16;
    /// Atlas copies of the coarser levels are not made smaller than this on their longer side:
    /// below it, chart colours run into each other (a level keeps the finer level's atlas).
    int minAtlasSize = 128;
    /// Shifts every picked level: a positive offset makes the avatar coarser at every size.
    int lodOffset = 0;

    /// The level shown, less the offset; negative when the avatar has fewer levels than the
    /// offset asks for.
    int CurrentLOD() const { return _currentLOD - lodOffset; }
    /// The level shown (0 is the full build).
    int shownLevel() const { return _currentLOD; }
    int levelCount() const { return static_cast<int>(1 + meshCells.size()); }
    /// Triangles of the level's meshes, summed over the renderers.
    size_t triangles(int level) const;
    /// Shows a level now (the next frame picks by screen size again unless `hold`).
    void SetLevel(int level, bool hold = false);

    void onFirstFrame() override;
    void onFrame() override;

private:
    struct RendererLevels {
        engine::Handle<engine::SkinnedMeshRenderer> renderer;
        std::vector<std::shared_ptr<engine::Mesh>> meshes;
        std::vector<std::vector<std::shared_ptr<engine::Material>>> materials;
        /// What casts the shadow at the coarsest level.
        std::shared_ptr<engine::Mesh> shadow;
    };
    /// Remakes the levels of whatever the last build gave the renderers.
    void rebuild(ZELData& data);
    /// The renderer's mesh and the coarser ones the build made from the slots' levels (at most
    /// levelCount()); just its mesh when the build made none.
    std::vector<std::shared_ptr<engine::Mesh>> slotLevels(const ZELData& data,
                                                          const engine::SkinnedMeshRenderer& sr) const;
    void apply();
    int pickLevel() const;
    bool isOurs(const RendererLevels& r) const;

    struct AtlasCopy {
        std::weak_ptr<engine::Texture> source;
        std::uint64_t version = 0;
        std::shared_ptr<engine::Texture> copy;
    };
    std::shared_ptr<engine::Texture> smallerAtlas(const std::shared_ptr<engine::Texture>& tex, int factor);

    std::vector<RendererLevels> levels_;
    std::map<std::pair<const engine::Texture*, int>, AtlasCopy> atlasCopies_;
    int _currentLOD = 0;
    bool hold_ = false;
};

} // namespace avatar
