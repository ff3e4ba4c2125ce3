/*
 * Runs the argument parser of a command line tool on made-up command lines and compares its exit
 * code and everything it prints. A helper builds argv, hands in string streams for both outputs
 * and copies the results out, so that each test only looks at plain values.
 */
#include "engine/core/ToolArguments.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using engine::ToolArguments;

namespace {

struct Parsed {
    std::string out, err;
    // -1 means the parser did not ask the tool to stop, so there is no exit code to read.
    int code;
    std::string first, second;
};

Parsed run(std::vector<std::string> words) {
    words.insert(words.begin(), "build/tools/gen");
    // Points into the strings of words, so words must not change or go away while argv is in use.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    std::ostringstream out, err;
    const ToolArguments args(static_cast<int>(argv.size()), argv.data(), "usage: gen [A [B]]\n", 2, out, err);
    return {out.str(), err.str(), args.done() ? args.exitCode() : -1, args.positional(0, "a"),
            args.positional(1, "b")};
}

} // namespace

TEST(ToolArguments, HelpPrintsTheUsageOnStdoutAndNothingIsTakenForAFolder) {
    for (const char* help : {"--help", "-h"}) {
        // Help wins even after a positional argument.
        const Parsed r = run({"out", help});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, "usage: gen [A [B]]\n");
        EXPECT_EQ(r.err, "");
    }
    const Parsed plain = run({"folder"});
    EXPECT_EQ(plain.code, -1) << "carry on";
    EXPECT_EQ(plain.first, "folder");
    EXPECT_EQ(plain.second, "b");
    // After "--" a word with a leading dash is taken as a positional argument.
    const Parsed dashed = run({"--", "-odd-folder"});
    EXPECT_EQ(dashed.code, -1);
    EXPECT_EQ(dashed.first, "-odd-folder");
}

TEST(ToolArguments, UnknownOptionsAndExtraArgumentsAreRefusedOnStderr) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "gen: unknown option '--bogus'\nusage: gen [A [B]]\n"},
        {{"x", "-v"}, "gen: unknown option '-v'\nusage: gen [A [B]]\n"},
        {{"x", "y", "z"}, "gen: too many arguments ('z' and after)\nusage: gen [A [B]]\n"},
    };
    for (const auto& [words, message] : cases) {
        const Parsed r = run(words);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, message);
        EXPECT_EQ(r.out, "");
    }
}
