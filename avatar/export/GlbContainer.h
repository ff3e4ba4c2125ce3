#pragma once

#include "engine/core/Json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace avatar {

/// The two chunks of a binary glTF file: the JSON document and the binary buffer.
struct GlbChunks {
    engine::Json json;
    std::vector<std::uint8_t> bin;
};

/// The file's bytes: header, JSON chunk padded with blanks, binary chunk padded with zeros
/// (left out when empty).
std::string writeGlb(const engine::Json& json, const std::vector<std::uint8_t>& bin);
/// Reads the chunks back, checking the header, every length against the bytes there are and
/// the JSON; throws std::runtime_error naming `name` when the bytes are not such a file.
GlbChunks readGlb(std::string_view bytes, const std::string& name);

} // namespace avatar
