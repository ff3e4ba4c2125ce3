#pragma once

#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace avatar {

/// A named set of colour channels: per channel a mask colour (multiplied into the overlay's
/// texture) and an additive colour. A colour without a name is not shared between overlays.
class OverlayColorData {
public:
    /// The additive value of an untouched channel.
    static constexpr engine::Color EmptyAdditive{0.0f, 0.0f, 0.0f, 0.0f};

    /// `channels` channels, white masks and empty additives.
    explicit OverlayColorData(int channels = 0);

    std::string name;
    std::vector<engine::Color> channelMask;
    std::vector<engine::Color> channelAdditiveMask;

    /// Mask channel 0 (white when there is no channel).
    engine::Color color() const;
    /// Sets mask channel 0, adding the channel when there is none.
    void setColor(engine::Color c);
    int channelCount() const { return static_cast<int>(channelMask.size()); }
    /// True when the channel holds a white mask and an empty additive; false beyond the count.
    bool isDefault(int Channel) const;
    /// Grows both masks to at least `channels` channels with default values.
    void EnsureChannels(int channels);
    /// Every channel back to white mask and empty additive.
    void Reset();

    /// By value: channel counts and every mask and additive colour; the name is not compared.
    bool operator==(const OverlayColorData& o) const;
    /// Equality of possibly absent colours: both absent is equal, one absent is unequal.
    static bool Equal(const OverlayColorData* a, const OverlayColorData* b);
};

using OverlayColorDataPtr = std::shared_ptr<OverlayColorData>;

} // namespace avatar
