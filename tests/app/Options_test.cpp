/*
 * Checks the command line parser by turning a line of text into an argv array and handing it to
 * parseOptions. Good values come back in Options, and bad ones throw std::invalid_argument with a
 * message that names the option.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using showcase::Options;

namespace {

// The first word stands for the program name. The argv pointers are taken only after the last
// push_back, because a growing vector moves its strings and would leave them dangling.
Options parse(const std::string& line) {
    std::vector<std::string> words{"showcase"};
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    return showcase::parseOptions(static_cast<int>(argv.size()), argv.data());
}

} // namespace

TEST(Options, NumbersAreReadWhole) {
    const Options o = parse("--headless --frames 600 --dt 0.02 --seed 7 --size 320x200");
    EXPECT_EQ(o.frames, 600);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 200);
    // One second is the largest step allowed, and the limit itself is accepted.
    EXPECT_FLOAT_EQ(parse("--dt 1").dt, 1.0f);
}

TEST(Options, NumbersOutsideTheirRangeAreRefusedNamingTheOption) {
    // Each message is matched as a part of the real one. The value 1e3 is refused although 1000
    // lies between 16 and 8192, so exponent notation does not count as a whole number.
    const std::pair<const char*, const char*> cases[] = {
        {"--dt inf", "--dt must be a finite number, got 'inf'"},
        {"--dt nan", "--dt must be a finite number"},
        {"--dt 1e30", "--dt must be above 0 and at most 1 second, got '1e30'"},
        {"--dt 0", "--dt must be above 0"},
        {"--dt -0.5", "--dt must be above 0"},
        {"--frames 1e20", "--frames must be a whole number"},
        {"--frames 2.5", "--frames must be a whole number"},
        {"--frames -1", "--frames must be a whole number"},
        {"--frames 9223372036854775807", "--frames must be a whole number from 0 to 9223372036854775806"},
        {"--seed 1.5", "--seed must be a whole number"},
        {"--seed -3", "--seed must be a whole number"},
        {"--size 100x1e3", "--size height must be a whole number from 16 to 8192"},
        {"--size 8193x100", "--size width"},
        {"--size 100", "--size is WIDTHxHEIGHT"},
        {"--window --headless", "--window and --headless exclude each other"},
        {"--frames", "--frames needs a value"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        try {
            parse(line);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}
