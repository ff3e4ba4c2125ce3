#pragma once

#include "avatar/core/OverlayColorData.h"
#include "engine/math/Rect.h"

#include <memory>
#include <string>
#include <vector>

namespace avatar {

/// An overlay asset: texture layers of a slot, the rectangle they cover in the slot's atlas
/// area and the default colour of each channel (one channel per texture).
struct OverlayDataAsset {
    std::string overlayName;
    /// "Normal", "Cutout" (hair, lashes) and so on: how the overlay is blended.
    std::string overlayType = "Normal";
    /// Texture files, relative to the avatar assets folder; one per colour channel.
    std::vector<std::string> textureList;
    /// Where the overlay lies in its slot's texture area, in pixels; zero size means the whole.
    engine::Rect rect;
    /// The colour new overlays of this asset start with.
    OverlayColorData colorData{1};
};

using OverlayDataAssetPtr = std::shared_ptr<OverlayDataAsset>;

} // namespace avatar
