/*
 * Sorts a command line in one pass at construction, stopping at the first help request or unknown
 * option; exitCode_ stays -1 while the tool may go on.
 */
#include "engine/core/ToolArguments.h"

#include <ostream>

namespace engine {

ToolArguments::ToolArguments(int argc, char** argv, std::string_view usage, size_t maxPositional,
                             std::ostream& out, std::ostream& err) {
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    const std::string tool =
        argc > 0 ? std::string(argv[0]).substr(std::string(argv[0]).find_last_of('/') + 1) : "";
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!optionsEnd && (a == "--help" || a == "-h")) {
            out << usage;
            exitCode_ = 0;
            return;
        }
        if (!optionsEnd && a == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && a.size() > 1 && a[0] == '-') {
            err << tool << ": unknown option '" << a << "'\n" << usage;
            exitCode_ = 2;
            return;
        } else {
            // Also takes a lone "-", too short to be an option.
            positional_.push_back(a);
        }
    }
    // Checked after the loop, so a later --help still wins.
    if (positional_.size() > maxPositional) {
        err << tool << ": too many arguments ('" << positional_[maxPositional] << "' and after)\n" << usage;
        exitCode_ = 2;
    }
}

std::string ToolArguments::positional(size_t i, std::string fallback) const {
    return i < positional_.size() ? positional_[i] : std::move(fallback);
}

} // namespace engine
