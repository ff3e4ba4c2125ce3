#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

/// What a shell command wrote to its standard output, and its exit status.
struct CommandResult {
    int code = -1;
    std::string output;
};

/// Runs `command` through the shell and reads its standard output to the end; add " 2>&1" to the
/// command for its errors too.
inline CommandResult runCommand(const std::string& command) {
    CommandResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        r.output.append(buf, n);
    r.code = WEXITSTATUS(pclose(pipe));
    return r;
}

} // namespace testing_support
