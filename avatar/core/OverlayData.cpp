/*
 * Builds an overlay instance from its asset and recolours single channels of the instance's own
 * colour object, leaving the asset's default colour alone.
 */
#include "avatar/core/OverlayData.h"

namespace avatar {

// `asset` is declared first in the class, so it already holds the moved pointer when the other two
// initializers read through it.
OverlayData::OverlayData(OverlayDataAssetPtr a)
    : asset(std::move(a)), rect(asset->rect),
      colorData(std::make_shared<OverlayColorData>(asset->colorData)) {}

void OverlayData::SetColor(int channel, engine::Color32 color) {
    colorData->EnsureChannels(channel + 1);
    colorData->channelMask[static_cast<size_t>(channel)] = engine::toColor(color);
}

void OverlayData::SetAdditive(int channel, engine::Color32 color) {
    colorData->EnsureChannels(channel + 1);
    colorData->channelAdditiveMask[static_cast<size_t>(channel)] = engine::toColor(color);
}

} // namespace avatar
