/*
 * Keeps the mask and additive colours in two parallel vectors that must stay the same length: the
 * constructor and EnsureChannels size both together, and isDefault checks only the mask count
 * before reading both.
 */
#include "avatar/core/OverlayColorData.h"

namespace avatar {

// A negative count is taken as 0, since the cast would turn it into a huge size.
OverlayColorData::OverlayColorData(int channels)
    : channelMask(static_cast<size_t>(channels > 0 ? channels : 0), engine::Color::white()),
      channelAdditiveMask(static_cast<size_t>(channels > 0 ? channels : 0), EmptyAdditive) {}

engine::Color OverlayColorData::color() const {
    return channelMask.empty() ? engine::Color::white() : channelMask[0];
}

void OverlayColorData::setColor(engine::Color c) {
    EnsureChannels(1);
    channelMask[0] = c;
}

bool OverlayColorData::isDefault(int Channel) const {
    if (Channel < 0 || Channel >= channelCount()) return false;
    const auto c = static_cast<size_t>(Channel);
    return channelMask[c] == engine::Color::white() && channelAdditiveMask[c] == EmptyAdditive;
}

void OverlayColorData::EnsureChannels(int channels) {
    // Channels are added but not removed: asking for 2 when there are 3 changes nothing.
    if (channels <= channelCount()) return;
    channelMask.resize(static_cast<size_t>(channels), engine::Color::white());
    channelAdditiveMask.resize(static_cast<size_t>(channels), EmptyAdditive);
}

void OverlayColorData::Reset() {
    for (auto& c : channelMask)
        c = engine::Color::white();
    for (auto& c : channelAdditiveMask)
        c = EmptyAdditive;
}

bool OverlayColorData::operator==(const OverlayColorData& o) const {
    return channelMask == o.channelMask && channelAdditiveMask == o.channelAdditiveMask;
}

bool OverlayColorData::Equal(const OverlayColorData* a, const OverlayColorData* b) {
    // With a pointer missing, comparing the pointers is true only if both are null, so the next
    // line can dereference them.
    if (!a || !b) return a == b;
    return *a == *b;
}

} // namespace avatar
