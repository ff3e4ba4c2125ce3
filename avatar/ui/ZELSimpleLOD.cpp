/*
 * Gives each renderer of an avatar a list of levels, each with a mesh and materials, and swaps
 * them by the avatar's height on screen. A CharacterUpdated event runs rebuild, which fills
 * levels_ and ends in apply; between builds onFrame compares pickLevel with _currentLOD and calls
 * apply on a change. Since apply writes into the same renderers that rebuild reads, rebuild must
 * first tell a level put there earlier from a mesh the build made, which isOurs does. Reduced
 * textures stay in atlasCopies_ across rebuilds.
 */
#include "avatar/ui/ZELSimpleLOD.h"

#include "avatar/core/ZELData.h"
#include "avatar/definition/ZELAvatarBase.h"
#include "avatar/ui/ZELLodLevels.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ZELSimpleLOD>("ZELSimpleLOD")
                     .field("screenSizes", &ZELSimpleLOD::screenSizes)
                     .field("meshCells", &ZELSimpleLOD::meshCells)
                     .field("shadowCells", &ZELSimpleLOD::shadowCells)
                     .field("lodOffset", &ZELSimpleLOD::lodOffset);
}

void ZELSimpleLOD::onFirstFrame() {
    auto* avatar = getComponent<ZELAvatarBase>();
    if (!avatar) return;
    // The data's own event: whoever made the avatar may have given the data events of its own
    // (a crowd does), which the avatar's then no longer hear.
    ZELData* built = avatar->zelData.get();
    const ZELDataEventPtr& updated =
        built && built->CharacterUpdated ? built->CharacterUpdated : avatar->CharacterUpdated;
    // The listener holds a handle instead of a bare this, so an event raised after the component
    // is gone finds null and does nothing.
    updated->AddListener([h = engine::Handle<ZELSimpleLOD>(this)](ZELData& d) {
        if (ZELSimpleLOD* self = h.get()) self->rebuild(d);
    });
    // A build finished before the listener was added will not be announced to it, so its levels
    // are made here.
    if (ZELData* d = avatar->zelData.get(); d && d->hasBeenBuilt()) rebuild(*d);
}

// True while the renderer still shows one of the meshes in r; a build that assigns a new mesh
// makes it false, and so does a renderer that no longer exists.
bool ZELSimpleLOD::isOurs(const RendererLevels& r) const {
    const engine::SkinnedMeshRenderer* sr = r.renderer.get();
    if (!sr) return false;
    return std::find(r.meshes.begin(), r.meshes.end(), sr->sharedMesh) != r.meshes.end();
}

void ZELSimpleLOD::rebuild(ZELData& data) {
    // Collected apart from levels_, because the loop still searches the old entries for meshes and
    // materials to keep.
    std::vector<RendererLevels> next;
    for (engine::SkinnedMeshRenderer* sr : data.GetRenderers()) {
        if (!sr->sharedMesh) continue;
        RendererLevels r;
        r.renderer = engine::Handle<engine::SkinnedMeshRenderer>(sr);
        // A build that only moved bones leaves the renderer with the level we gave it: keep
        // the meshes made from the full one rather than simplifying a simplified mesh.
        auto old = std::find_if(levels_.begin(), levels_.end(),
                                [&](const RendererLevels& l) { return l.renderer.get() == sr && isOurs(l); });
        // The size check makes the levels anew when meshCells has gained or lost entries since the
        // last rebuild.
        if (old != levels_.end() && old->meshes.size() == static_cast<size_t>(levelCount())) {
            r.meshes = old->meshes;
            r.shadow = old->shadow;
        } else {
            // The slots' own levels where the build made them, merged vertices past those.
            r.meshes = slotLevels(data, *sr);
            // Entry level - 1 belongs to level, as level 0 needs no grid. With meshCells {40, 18}
            // and two levels from the slots, only level 2 is merged here, on 18 cells, and from
            // the full mesh.
            for (size_t level = r.meshes.size(); level < static_cast<size_t>(levelCount()); ++level)
                r.meshes.push_back(ZELLodLevels::Simplify(*sr->sharedMesh, meshCells[level - 1]));
            // The merged shadow mesh is kept only if it still has triangles and fewer than the
            // coarsest level; otherwise r.shadow stays null.
            if (shadowCells > 0) {
                auto merged = ZELLodLevels::Simplify(*r.meshes.back(), shadowCells, false);
                if (!merged->triangles.empty() &&
                    merged->triangles.size() < r.meshes.back()->triangles.size())
                    r.shadow = std::move(merged);
            }
        }
        // Same for the materials; their atlases may have been painted again, which the
        // cache of smaller copies notices by the texture's version.
        const bool keptOurs = old != levels_.end() && isOurs(*old) && !old->materials.empty();
        // When the renderer shows one of our levels, its materials may be reduced copies too, so
        // the full set is taken from level 0 of the old entry.
        const std::vector<std::shared_ptr<engine::Material>> full =
            keptOurs ? old->materials.front() : sr->materials;
        r.materials.push_back(full);
        for (size_t level = 1; level < r.meshes.size(); ++level) {
            std::vector<std::shared_ptr<engine::Material>> mats;
            for (const auto& m : full) {
                if (!m) {
                    mats.push_back(m);
                    continue;
                }
                // Changes go to a copy, because level 0 keeps using the original material. The
                // factor 1 << level gives 2 for level 1 and 4 for level 2.
                auto copy = std::make_shared<engine::Material>(*m);
                for (const auto& [name, tex] : m->textures())
                    if (tex && tex->kind() == engine::Texture::Kind::Texture2D)
                        copy->setTexture(name, smallerAtlas(tex, 1 << level));
                // Relief a few pixels across does not show: the coarsest level is lit per vertex.
                if (level + 1 == r.meshes.size() && level > 1 && copy->getTexture("_BumpMap"))
                    copy->setTexture("_BumpMap", nullptr);
                mats.push_back(copy);
            }
            r.materials.push_back(std::move(mats));
        }
        next.push_back(std::move(r));
    }
    levels_ = std::move(next);
    // Puts the current level back at once, since a build may have left its full mesh on the
    // renderer.
    apply();
}

std::vector<std::shared_ptr<engine::Mesh>>
ZELSimpleLOD::slotLevels(const ZELData& data, const engine::SkinnedMeshRenderer& sr) const {
    // The first level must also be the mesh now on the renderer, so a record that belongs to
    // another mesh is passed over.
    for (const ZELMeshLevels& m : data.meshLevels)
        if (m.renderer.get() == &sr && !m.levels.empty() && m.levels.front() == sr.sharedMesh) {
            const size_t n = std::min(m.levels.size(), static_cast<size_t>(levelCount()));
            return {m.levels.begin(), m.levels.begin() + static_cast<std::ptrdiff_t>(n)};
        }
    return {sr.sharedMesh};
}

std::shared_ptr<engine::Texture> ZELSimpleLOD::smallerAtlas(const std::shared_ptr<engine::Texture>& tex,
                                                            int factor) {
    // Halves the factor until the longer side is large enough: with a minimum of 128, a 256
    // texture asked for at factor 4 would be 64, so it gets factor 2 and 128. A 128 texture ends
    // at factor 1 and is returned itself.
    while (factor > 1 && std::max(tex->width(), tex->height()) / factor < minAtlasSize)
        factor /= 2;
    if (factor <= 1) return tex;
    // The key is a bare address, which a new texture may reuse after the old one is freed; the
    // weak pointer detects that, and the version detects repainting.
    AtlasCopy& c = atlasCopies_[{tex.get(), factor}];
    if (!c.copy || c.source.lock() != tex || c.version != tex->version()) {
        c.source = tex;
        c.version = tex->version();
        c.copy = ZELLodLevels::Downsample(*tex, factor);
    }
    return c.copy;
}

size_t ZELSimpleLOD::triangles(int level) const {
    size_t n = 0;
    for (const auto& r : levels_)
        if (level >= 0 && level < static_cast<int>(r.meshes.size()))
            n += r.meshes[static_cast<size_t>(level)]->triangles.size() / 3;
    return n;
}

int ZELSimpleLOD::pickLevel() const {
    const engine::Camera* cam = engine::Camera::main(engine());
    int screenLevel = 0;
    bool any = false;
    engine::Bounds b;
    for (const auto& r : levels_)
        if (const engine::SkinnedMeshRenderer* sr = r.renderer.get()) {
            // The first bounds are assigned, not merged, so that the initial value of b cannot
            // stretch the box.
            if (any)
                b.encapsulate(sr->bounds());
            else
                b = sr->bounds();
            any = true;
        }
    if (cam && any) {
        // The avatar's height as a fraction of the height the camera sees at its distance.
        const float dist = engine::Vector3::distance(cam->transform().position(), b.center);
        // At 60 degrees and distance 5 the view is about 5.77 high, so an avatar 1.8 high has size
        // 0.31, below both 0.9 and 0.4, and gets level 2.
        const float view = 2.0f * dist * std::tan(cam->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
        const float size = view > 0 ? b.size().y / view : 1.0f;
        // Stops at the first size reached, so screenSizes must run from large to small.
        while (screenLevel < static_cast<int>(screenSizes.size()) &&
               size < screenSizes[static_cast<size_t>(screenLevel)])
            ++screenLevel;
    }
    return engine::Mathf::clamp(screenLevel + lodOffset, 0, levelCount() - 1);
}

void ZELSimpleLOD::SetLevel(int level, bool hold) {
    hold_ = hold;
    _currentLOD = engine::Mathf::clamp(level, 0, levelCount() - 1);
    apply();
}

void ZELSimpleLOD::apply() {
    for (auto& r : levels_) {
        engine::SkinnedMeshRenderer* sr = r.renderer.get();
        if (!sr || r.meshes.empty()) continue;
        // A renderer may have fewer levels than _currentLOD asks for; it then shows its coarsest.
        const size_t level = std::min(static_cast<size_t>(_currentLOD), r.meshes.size() - 1);
        sr->sharedMesh = r.meshes[level];
        sr->materials = r.materials[std::min(level, r.materials.size() - 1)];
        // A shadow shows less detail than the surface it falls from.
        sr->shadowMesh = level + 1 < r.meshes.size() ? r.meshes[level + 1] : r.shadow;
    }
}

void ZELSimpleLOD::onFrame() {
    if (hold_ || levels_.empty()) return;
    const int level = pickLevel();
    if (level != _currentLOD) {
        _currentLOD = level;
        apply();
    }
}

} // namespace avatar
