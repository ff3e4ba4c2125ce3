#pragma once

#include "avatar/definition/ColorDef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace avatar {

/// A shared colour of a definition: its name, channel count and only its non-default channels.
struct SharedColorDef {
    /// The most channels a colour can have: one per texture of an overlay, and the atlas
    /// material samples at most 16 textures (the texture units every GLES3 device has).
    static constexpr std::int32_t MaxChannels = 16;

    std::string name;
    std::int32_t count = 0;
    std::vector<ColorDef> channels;

    SharedColorDef() = default;
    SharedColorDef(std::string Name, std::int32_t Count) : name(std::move(Name)), count(Count) {}

    void SetChannels(std::vector<ColorDef> Channels) { channels = std::move(Channels); }

    bool operator==(const SharedColorDef&) const = default;
};

} // namespace avatar
