#pragma once

#include "tests/support/Command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace avatar_tool_test {

using RunResult = testing_support::CommandResult;

/// Runs a shell command, its output streams together.
inline RunResult run(const std::string& command) {
    return testing_support::runCommand(command + " 2>&1");
}

/// Runs the avatar tool with arguments (and optional standard input).
inline RunResult avatarTool(const std::string& args, const std::string& input = "") {
    namespace fs = std::filesystem;
    if (input.empty()) return run(std::string(AVATAR_BINARY) + " " + args);
    const fs::path in = fs::temp_directory_path() / ("avatar-tool-in-" + std::to_string(::getpid()));
    std::ofstream(in) << input;
    RunResult r = run(std::string(AVATAR_BINARY) + " " + args + " < " + in.string());
    fs::remove(in);
    return r;
}

/// A folder of its own under the temporary folder, removed with the object.
struct ScratchFolder {
    std::filesystem::path path;
    explicit ScratchFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& file) const { return (path / file).string(); }
};

inline std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace avatar_tool_test
