#pragma once

#include "avatar/core/OverlayData.h"
#include "avatar/core/SlotDataAsset.h"

#include <memory>
#include <vector>

namespace avatar {

/// A list of overlays that several slots may share: a head and its ears show the same skin.
using OverlayList = std::vector<OverlayDataPtr>;
using OverlayListPtr = std::shared_ptr<OverlayList>;

/// One slot instance of a recipe: its asset and its overlay list.
class SlotData {
public:
    /// A fresh instance with an empty overlay list of its own.
    explicit SlotData(SlotDataAssetPtr asset);

    SlotDataAssetPtr asset;
    /// Shared, not copied, when the slot was made with another slot's list.
    OverlayListPtr overlayList;
    /// Scales the overlays' rectangles when the atlas is laid out.
    float overlayScale = 1.0f;
    /// Left out when the recipe is packed as text.
    bool dontSerialize = false;

    const std::string& slotName() const { return asset->slotName; }
    void AddOverlay(OverlayDataPtr overlay) { overlayList->push_back(std::move(overlay)); }
    /// Uses `list` itself from now on (never null: an absent list becomes a fresh empty one).
    void SetOverlayList(OverlayListPtr list);
};

using SlotDataPtr = std::shared_ptr<SlotData>;

} // namespace avatar
