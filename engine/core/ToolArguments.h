#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The command line of a small tool that takes positional arguments only (folders, sizes), so
/// that nothing that looks like an option is ever taken for a folder: "--help" or "-h" prints
/// the usage on `out` (exit 0); any other argument starting with "-", or more arguments than
/// `maxPositional`, prints the problem and the usage on `err` (exit 2). After "--" every
/// argument is positional.
class ToolArguments {
public:
    ToolArguments(int argc, char** argv, std::string_view usage, size_t maxPositional, std::ostream& out,
                  std::ostream& err);

    /// True when the tool should stop at once and return exitCode().
    bool done() const { return exitCode_ >= 0; }
    int exitCode() const { return exitCode_; }
    /// Positional argument `i`, or `fallback` when there are fewer.
    std::string positional(size_t i, std::string fallback) const;

private:
    std::vector<std::string> positional_;
    int exitCode_ = -1;
};

} // namespace engine
