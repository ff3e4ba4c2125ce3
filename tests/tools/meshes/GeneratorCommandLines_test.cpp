/*
 * Runs three generator programs in an emptied temporary folder to check that help prints a usage
 * text and that an unknown option fails without creating files.
 */
#include "tests/support/Command.h"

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
    // Changing into the folder first makes files written to relative paths show up in the
    // emptiness check.
    const auto r =
        testing_support::runCommand("cd '" + dir.string() + "' && '" + binary + "' " + args + " 2>/dev/null");
    return {r.code, r.output};
}

} // namespace

TEST(GeneratorCommandLines, HelpShowsTheUsageAndUnknownOptionsWriteNothing) {
    const fs::path dir = fs::temp_directory_path() / ("showcase-generators-" + std::to_string(::getpid()));
    for (const std::string binary : {ASSETGEN_BINARY, MESH_GENERATOR_BINARY, TEXTURE_GENERATOR_BINARY}) {
        SCOPED_TRACE(binary);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const Result help = runIn(dir, binary, "--help");
        EXPECT_EQ(help.code, 0);
        // Searching backwards from position 0 can match at the very start alone, so this tests for
        // a prefix.
        EXPECT_EQ(help.out.rfind("usage: ", 0), 0u) << help.out;
        const Result bogus = runIn(dir, binary, "--bogus");
        EXPECT_EQ(bogus.code, 2);
        EXPECT_EQ(bogus.out, "");
        EXPECT_TRUE(fs::is_empty(dir)) << "nothing written for an option";
    }
    fs::remove_all(dir);
}
