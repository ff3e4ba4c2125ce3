/*
 * Turns a camel-case identifier into spaced words, one byte at a time; a run of capitals is split
 * too, so "DNASet" becomes "D N A Set".
 */
#include "avatar/core/ZELExtensions.h"

#include <cctype>

namespace avatar {

std::string ZELExtensions::BreakupCamelCase(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (size_t i = 0; i < text.size(); ++i) {
        // The unsigned cast keeps toupper and isupper defined for bytes above 127.
        const auto c = static_cast<unsigned char>(text[i]);
        if (i == 0) {
            out += static_cast<char>(std::toupper(c));
            continue;
        }
        if (std::isupper(c)) out += ' ';
        out += static_cast<char>(c);
    }
    return out;
}

} // namespace avatar
