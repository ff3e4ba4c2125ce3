#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

/// A binary glTF file around JSON text taken as it is (not parsed, so it may be anything),
/// without a binary chunk.
inline std::string glbAround(std::string json) {
    json.resize((json.size() + 3) & ~size_t{3}, ' ');
    std::string out;
    auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>(v >> (8 * i)));
    };
    put(0x46546C67); // "glTF"
    put(2);
    put(static_cast<std::uint32_t>(20 + json.size()));
    put(static_cast<std::uint32_t>(json.size()));
    put(0x4E4F534A); // "JSON"
    return out + json;
}

} // namespace testing_support
