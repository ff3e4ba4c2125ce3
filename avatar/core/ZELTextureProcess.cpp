#include "avatar/core/ZELTextureProcess.h"

#include "avatar/core/ZELData.h"
#include "avatar/core/ZELExceptions.h"
#include "avatar/core/ZELGeneratorBase.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace avatar {

namespace {

/// Texture size of a slot's area: its first overlay's first texture.
std::pair<int, int> baseSize(const SlotData& slot) {
    // Overlays without textures are passed over, and a slot where none has a texture counts as 64
    // by 64.
    for (const auto& o : *slot.overlayList)
        if (o && !o->asset->textureList.empty()) {
            auto t = ZELTextureMerge::LoadOverlayTexture(o->asset->textureList.front());
            return {t->width(), t->height()};
        }
    return {64, 64};
}

/// Shelf packing, tallest first; false when the sizes do not fit.
bool pack(std::vector<AtlasArea>& areas, int size, int& usedWidth, int& usedHeight) {
    // Sorts indices, not the areas, because callers find an area by its slot position. The stable
    // sort keeps areas of equal height in slot order, so the same input gives the same layout.
    std::vector<size_t> order(areas.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return areas[a].height > areas[b].height; });
    int x = 0, y = 0, shelf = 0;
    usedWidth = usedHeight = 0;
    for (size_t i : order) {
        AtlasArea& a = areas[i];
        // Width 0 marks a slot that has no place in this material's atlas.
        if (a.width == 0) continue;
        if (a.width > size) return false;
        // A full row starts a new shelf below its tallest area. In a 256 atlas, 128x128 goes to
        // (0,0), 128x64 to (128,0) and 64x64 to (0,128), which uses 256 by 192.
        if (x + a.width > size) {
            y += shelf;
            x = shelf = 0;
        }
        if (y + a.height > size) return false;
        a.x = x, a.y = y;
        x += a.width;
        shelf = std::max(shelf, a.height);
        usedWidth = std::max(usedWidth, x);
        usedHeight = std::max(usedHeight, y + a.height);
    }
    return true;
}

/// The channel of overlays' second textures: tangent-space normal maps.
constexpr size_t NormalChannel = 1;
const char* const channelNames[] = {"_MainTex", "_BumpMap", "_MetallicGlossMap"};

std::string channelName(size_t c) {
    return c < std::size(channelNames) ? channelNames[c] : "_Channel" + std::to_string(c);
}

// Smallest power of two that is not below v: 192 gives 256, 256 stays, and 1 or less gives 1.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

} // namespace

void ZELTextureProcess::Prepare(ZELData& data, ZELGeneratorBase& generator, int scaleFactor) {
    data_ = engine::Handle<ZELData>(&data);
    merge_ = generator.textureMerge;
    slices_.clear();
    materials_.clear();
    next_ = 0;
    finished_ = false;
    const int size = std::max(1, generator.atlasResolution / std::max(1, scaleFactor));
    const auto& slots = data.zelRecipe.slotDataList;

    // Materials in order of first use; existing material objects are kept so renderers keep them.
    std::vector<ZELGeneratedMaterial> materials;
    for (const auto& slot : slots) {
        if (!slot) continue;
        const std::string& name = slot->asset->materialName;
        if (std::none_of(materials.begin(), materials.end(),
                         [&](const auto& m) { return m.materialName == name; })) {
            ZELGeneratedMaterial m;
            m.materialName = name;
            for (const auto& old : data.generatedMaterials)
                if (old.materialName == name) m.material = old.material;
            if (!m.material) {
                m.material = std::make_shared<engine::Material>(
                    engine::Shader::find(data.engine().folders().assets, "Standard"));
                m.material->name = name;
                // Cut-out overlays leave transparent texels where a slot has no surface.
                m.material->setFloat("_Cutoff", 0.5f);
            }
            materials.push_back(std::move(m));
        }
    }

    for (size_t mi = 0; mi < materials.size(); ++mi) {
        auto& m = materials[mi];
        std::vector<AtlasArea> areas(slots.size());
        std::vector<std::pair<size_t, size_t>> planned; // (slice, slot position)
        size_t channels = 1;
        for (size_t si = 0; si < slots.size(); ++si) {
            const auto& slot = slots[si];
            if (!slot || slot->asset->materialName != m.materialName || slot->overlayList->empty()) continue;
            auto [w, h] = baseSize(*slot);
            areas[si].width = std::max(1, static_cast<int>(std::lround(w * data.atlasResolutionScale)));
            areas[si].height = std::max(1, static_cast<int>(std::lround(h * data.atlasResolutionScale)));
            for (size_t oi = 0; oi < slot->overlayList->size(); ++oi) {
                const OverlayDataPtr& overlay = (*slot->overlayList)[oi];
                channels = std::max(channels, overlay->asset->textureList.size());
                planned.emplace_back(slices_.size(), si);
                slices_.push_back({mi, overlay, w, h, {}, oi == 0});
            }
        }
        // Too large for the atlas: every area shrinks by half until they fit.
        int usedW = 0, usedH = 0;
        while (!pack(areas, size, usedW, usedH))
            for (auto& a : areas)
                if (a.width) a.width = std::max(1, a.width / 2), a.height = std::max(1, a.height / 2);
        for (const auto& [slice, si] : planned)
            slices_[slice].slotArea = areas[si];
        const int aw = generator.fitAtlas ? std::min(size, nextPowerOfTwo(std::max(1, usedW))) : size;
        const int ah = generator.fitAtlas ? std::min(size, nextPowerOfTwo(std::max(1, usedH))) : size;
        // The normal atlas's layers, from what the overlays are now; the previous build's atlas
        // is kept when it was made of the same. Without every texture at hand (one that cannot
        // be read fails its slice as it comes) the layers are laid as the slices come instead.
        std::optional<std::vector<NormalLayer>> normalLayers;
        const ZELGeneratedMaterial* previous = nullptr;
        for (const auto& old : data.generatedMaterials)
            if (old.materialName == m.materialName) previous = &old;
        if (channels > NormalChannel && merge_) {
            normalLayers.emplace();
            try {
                for (auto& slice : slices_) {
                    if (slice.material != mi) continue;
                    const auto& textures = slice.overlay->asset->textureList;
                    if (textures.empty()) continue;
                    NormalLayer layer = normalLayer(slice);
                    slice.normalLayer = static_cast<int>(normalLayers->size());
                    normalLayers->push_back(std::move(layer));
                }
            } catch (const ZELResourceNotFoundException&) {
                normalLayers.reset();
                for (auto& slice : slices_)
                    if (slice.material == mi) slice.normalLayer = -1;
            }
        }
        bool normalsKept = false;
        for (size_t c = 0; c < channels; ++c) {
            if (c == NormalChannel && normalLayers && previous && previous->normalLayers == normalLayers &&
                previous->atlases.size() > NormalChannel) {
                const auto& kept = previous->atlases[NormalChannel];
                if (kept && kept->width() == aw && kept->height() == ah) {
                    m.atlases.push_back(kept);
                    normalsKept = true;
                    continue;
                }
            }
            auto t = std::make_shared<engine::Texture>(aw, ah);
            t->name = m.materialName + (c == 0 ? "" : " " + std::to_string(c));
            t->wrap = engine::Texture::Wrap::Clamp;
            // A normal atlas is flat wherever no overlay lays relief.
            if (c == NormalChannel) ZELTextureMerge::Fill(*t, ZELTextureMerge::FlatNormal);
            m.atlases.push_back(std::move(t));
        }
        m.slotRects.assign(slots.size(), engine::Rect{});
        for (size_t si = 0; si < slots.size(); ++si) {
            const AtlasArea& a = areas[si];
            if (!a.width) continue;
            m.slotRects[si] = {static_cast<float>(a.x) / aw, 1.0f - static_cast<float>(a.y + a.height) / ah,
                               static_cast<float>(a.width) / aw, static_cast<float>(a.height) / ah};
        }
        materials_.push_back({m.materialName, m.material, m.atlases, std::move(normalLayers), normalsKept});
    }
    data.generatedMaterials = std::move(materials);
}

bool ZELTextureProcess::Work() {
    if (finished_) return true;
    if (!data_) {
        // The avatar is gone: there is nothing left to merge for.
        finished_ = true;
        return true;
    }
    if (next_ < slices_.size()) {
        const Slice& s = slices_[next_++];
        const OverlayData& overlay = *s.overlay;
        const Planned& m = materials_[s.material];
        const AtlasArea area = layerArea(s);
        const auto& color = overlay.colorData ? *overlay.colorData : overlay.asset->colorData;
        const auto& textures = overlay.asset->textureList;
        if (merge_ && !textures.empty()) {
            for (size_t c = 0; c < m.atlases.size(); ++c) {
                if (c == NormalChannel) {
                    // Every overlay of the material lays its normals, flat ones where it has
                    // none, so what it covers loses the relief beneath; colours never tint them.
                    if (m.normalsKept) continue;
                    const NormalLayer l = m.normalLayers
                                              ? m.normalLayers->at(static_cast<size_t>(s.normalLayer))
                                              : normalLayer(s);
                    ZELTextureMerge::ComposeNormals(*m.atlases[c], l.area, l.normals.get(), *l.albedo,
                                                    l.maskAlpha, l.additiveAlpha, l.firstLayer);
                    continue;
                }
                if (c >= textures.size()) continue;
                auto tex = ZELTextureMerge::LoadOverlayTexture(textures[c]);
                const int ci = static_cast<int>(c);
                const engine::Color mask =
                    ci < color.channelCount() ? color.channelMask[c] : engine::Color::white();
                const engine::Color add = ci < color.channelCount() ? color.channelAdditiveMask[c]
                                                                    : OverlayColorData::EmptyAdditive;
                ZELTextureMerge::Compose(*m.atlases[c], area, *tex, mask, add, s.firstLayer);
            }
        }
        if (next_ < slices_.size()) return false;
    }
    finish();
    return true;
}

NormalLayer ZELTextureProcess::normalLayer(const Slice& s) {
    const OverlayData& overlay = *s.overlay;
    const auto& textures = overlay.asset->textureList;
    const auto& color = overlay.colorData ? *overlay.colorData : overlay.asset->colorData;
    const bool tinted = color.channelCount() > 0;
    NormalLayer layer;
    layer.area = layerArea(s);
    layer.albedo = ZELTextureMerge::LoadOverlayTexture(textures.front());
    layer.albedoVersion = layer.albedo->version();
    if (textures.size() > NormalChannel) {
        layer.normals = ZELTextureMerge::LoadOverlayTexture(textures[NormalChannel]);
        layer.normalsVersion = layer.normals->version();
    }
    layer.maskAlpha = tinted ? color.channelMask[0].a : 1.0f;
    layer.additiveAlpha = tinted ? color.channelAdditiveMask[0].a : OverlayColorData::EmptyAdditive.a;
    layer.firstLayer = s.firstLayer;
    return layer;
}

AtlasArea ZELTextureProcess::layerArea(const Slice& s) {
    const OverlayData& overlay = *s.overlay;
    if (overlay.rect.width <= 0 || overlay.rect.height <= 0 || s.firstLayer) return s.slotArea;
    // The rectangle is in pixels of the slot's base texture; scale it to the area.
    const float sx = static_cast<float>(s.slotArea.width) / s.baseWidth;
    const float sy = static_cast<float>(s.slotArea.height) / s.baseHeight;
    return {s.slotArea.x + static_cast<int>(overlay.rect.x * sx),
            s.slotArea.y + static_cast<int>(overlay.rect.y * sy),
            std::max(1, static_cast<int>(overlay.rect.width * sx)),
            std::max(1, static_cast<int>(overlay.rect.height * sy))};
}

void ZELTextureProcess::finish() {
    ZELData* data = data_.get();
    for (auto& m : materials_) {
        for (size_t c = 0; c < m.atlases.size(); ++c) {
            // A kept normal atlas has not changed: its GPU copy and smaller copies stay valid.
            if (c != NormalChannel || !m.normalsKept) m.atlases[c]->apply();
            m.material->setTexture(channelName(c), m.atlases[c]);
        }
        // The normal atlas is complete: a later build may keep it.
        if (data && m.atlases.size() > NormalChannel)
            for (auto& g : data->generatedMaterials)
                if (g.materialName == m.materialName && g.atlases.size() > NormalChannel &&
                    g.atlases[NormalChannel] == m.atlases[NormalChannel])
                    g.normalLayers = m.normalLayers;
        // A material kept from an earlier build drops the atlases this one has no more (a normal
        // atlas once no overlay brings normals), so it never samples stale ones.
        for (size_t c = m.atlases.size(); c < std::size(channelNames); ++c)
            if (m.material->getTexture(channelName(c))) m.material->setTexture(channelName(c), nullptr);
    }
    finished_ = true;
}

// Takes ownership of the process but does not prepare it: it must be non-null and already
// prepared, as Work and data go straight to it.
ZELGeneratorCoroutine::ZELGeneratorCoroutine(ZELGeneratorBase& generator, ZELData& data,
                                             std::unique_ptr<ZELTextureProcess> process,
                                             bool updateMaterialList, int scaleFactor)
    : process_(std::move(process)), updateMaterialList_(updateMaterialList) {
    (void)generator;
    (void)data;
    (void)scaleFactor;
}

bool ZELGeneratorCoroutine::Work() {
    return process_->Work();
}

} // namespace avatar
