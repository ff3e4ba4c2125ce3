/*
 * Runs three generator programs with --help and with an unknown option, and checks that neither
 * call leaves a file behind. Each program is started inside an empty folder, where output written
 * to a relative path would show up.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Result {
    int code;
    std::string out;
};

/// Runs `binary args` in an empty folder; stdout only, stderr dropped.
Result runIn(const fs::path& dir, const std::string& binary, const std::string& args) {
    // The quotes keep paths with spaces whole, and the cd makes the empty folder the working
    // directory.
    const std::string cmd = "cd '" + dir.string() + "' && '" + binary + "' " + args + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    const int status = pclose(pipe);
    return {WEXITSTATUS(status), out};
}

} // namespace

TEST(GeneratorCommandLines, HelpShowsTheUsageAndUnknownOptionsWriteNothing) {
    const fs::path dir = fs::temp_directory_path() / ("showcase-generators-" + std::to_string(::getpid()));
    for (const std::string binary : {ASSETGEN_BINARY, MESH_GENERATOR_BINARY, TEXTURE_GENERATOR_BINARY}) {
        SCOPED_TRACE(binary);
        // A fresh folder for each program, so that files left by one are not blamed on the next.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const Result help = runIn(dir, binary, "--help");
        EXPECT_EQ(help.code, 0);
        // rfind with position 0 tests only the start of the text.
        EXPECT_EQ(help.out.rfind("usage: ", 0), 0u) << help.out;
        const Result bogus = runIn(dir, binary, "--bogus");
        EXPECT_EQ(bogus.code, 2);
        EXPECT_EQ(bogus.out, "");
        EXPECT_TRUE(fs::is_empty(dir)) << "nothing written for an option";
    }
    fs::remove_all(dir);
}
