#pragma once

#include <string>
#include <string_view>

namespace avatar {

/// Text helpers of the avatar package.
struct ZELExtensions {
    /// The text with its first character in upper case and a blank before every later upper-case
    /// character: "headSize" gives "Head Size".
    static std::string BreakupCamelCase(std::string_view text);
};

} // namespace avatar
