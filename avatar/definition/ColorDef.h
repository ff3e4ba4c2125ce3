#pragma once

#include "engine/math/Color.h"

#include <cstdint>

namespace avatar {

/// One non-default channel of a shared colour, both colours packed into 32 bits.
struct ColorDef {
    std::int32_t chan = 0;
    std::uint32_t mCol = 0;
    std::uint32_t aCol = 0;

    ColorDef() = default;
    ColorDef(std::int32_t Channels, std::uint32_t MCol, std::uint32_t ACol)
        : chan(Channels), mCol(MCol), aCol(ACol) {}

    /// Alpha in bits 24..31, red 16..23, green 8..15, blue 0..7.
    static constexpr std::uint32_t ToUInt(engine::Color32 c) {
        return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
               static_cast<std::uint32_t>(c.g) << 8 | c.b;
    }
    static constexpr engine::Color32 ToColor(std::uint32_t v) {
        return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)};
    }

    bool operator==(const ColorDef&) const = default;
};

} // namespace avatar
