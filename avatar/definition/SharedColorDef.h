#pragma once

#include "avatar/definition/ColorDef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace avatar {

/// A shared colour of a definition: its name, channel count and only its non-default channels.
struct SharedColorDef {
    std::string name;
    std::int32_t count = 0;
    std::vector<ColorDef> channels;

    SharedColorDef() = default;
    SharedColorDef(std::string Name, std::int32_t Count) : name(std::move(Name)), count(Count) {}

    void SetChannels(std::vector<ColorDef> Channels) { channels = std::move(Channels); }

    bool operator==(const SharedColorDef&) const = default;
};

} // namespace avatar
