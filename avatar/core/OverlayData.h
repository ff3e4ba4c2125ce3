#pragma once

#include "avatar/core/OverlayDataAsset.h"
#include "engine/math/Color.h"

namespace avatar {

/// One overlay instance of a slot: its asset, rectangle and colour.
class OverlayData {
public:
    /// A fresh instance: the asset's rectangle and a copy of its colour.
    explicit OverlayData(OverlayDataAssetPtr asset);

    OverlayDataAssetPtr asset;
    engine::Rect rect;
    OverlayColorDataPtr colorData;

    const std::string& overlayName() const { return asset->overlayName; }
    /// Sets mask channel `channel`, growing the colour to channel + 1 channels first.
    void SetColor(int channel, engine::Color32 color);
    /// Sets additive channel `channel`, growing the colour to channel + 1 channels first.
    void SetAdditive(int channel, engine::Color32 color);
};

using OverlayDataPtr = std::shared_ptr<OverlayData>;

} // namespace avatar
