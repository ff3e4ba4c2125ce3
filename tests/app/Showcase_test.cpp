/*
 * Runs the built showcase binary as a child process and judges it from outside, by its exit code,
 * its merged output and the scene it dumps as JSON. The tests write scripts or small asset folders
 * under the temp directory, pass their paths on the command line and remove them at the end. The
 * first tests cover scripted scene changes and refused options, data and calls. The last two rest
 * on determinism: a fixed seed must give the same dump, down to a pinned checksum.
 */
#include "engine/core/Json.h"
#include "tests/support/Command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code;
    std::string output;
};

/// Runs the showcase binary with arguments (after `prefix`, such as an env command), stdout and
/// stderr together.
RunResult showcase(const std::string& args, const std::string& prefix = "") {
    // The pieces are joined into one shell command. The prefix stands right against the binary's
    // path, so a prefix has to end with a space. The redirect comes last and so belongs to the
    // binary, even after a prefix such as "cd / && env ...".
    const auto r = testing_support::runCommand(prefix + std::string(SHOWCASE_BINARY) + " " + args + " 2>&1");
    return {r.code, r.output};
}

/// The POSIX `cksum` of some bytes (CRC-32 over the bytes and then their length), as the tool
/// prints it: "<crc> <length>".
std::string cksum(const std::string& bytes) {
    // The register starts at zero and is inverted at the end, so empty input gives "4294967295 0".
    std::uint32_t crc = 0;
    auto add = [&crc](unsigned char byte) {
        // The byte enters at the top of the register because the loop below shifts bits out from
        // the highest down.
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    };
    for (char c : bytes)
        add(static_cast<unsigned char>(c));
    // The length goes in low byte first and stops at its highest non-zero byte: 65043 is 0xFE13,
    // so 0x13 and then 0xFE are added. A length of zero adds nothing.
    for (std::size_t n = bytes.size(); n; n >>= 8)
        add(static_cast<unsigned char>(n & 0xFF));
    return std::to_string(~crc) + " " + std::to_string(bytes.size());
}

// Gives a path and creates nothing. The process id keeps test processes running side by side
// apart; within one process the names themselves must differ.
fs::path tempFile(const std::string& name) {
    return fs::temp_directory_path() / ("showcase-test-" + std::to_string(::getpid()) + "-" + name);
}

} // namespace

TEST(ShowcaseBinary, ScriptedHeadlessRunMovesThroughScenesAndDumpsTheLastOne) {
    const fs::path input = tempFile("input.json"), dump = tempFile("dump.json"), log = tempFile("log.txt");
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the binary reads it. The same holds for the other files written this way below.
    std::ofstream(input) << R"({"events": [{"frame": 2, "call": "Main_menu.PlayGame"},
                                          {"frame": 4, "call": "Main_menu.WebViewScene"}]})";
    // Six frames reach past the last scripted call, in frame 4, so the dump shows the scene that
    // call led to.
    const RunResult r = showcase("--headless --frames 6 --seed 7 --dt 0.02 --input " + input.string() +
                                 " --dump-scene " + dump.string() + " --log " + log.string());
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(dump);
    const engine::Json scene = engine::Json::parse(in);
    EXPECT_EQ(scene["buildIndex"], 2);
    EXPECT_EQ(scene["name"], "WebView");
    fs::remove(input), fs::remove(dump), fs::remove(log);
}

TEST(ShowcaseBinary, BadOptionsAndBadInputExitNonZeroWithAClearMessage) {
    const fs::path input = tempFile("bad-input.json");
    std::ofstream(input) << R"({"events": [{"frame": 1, "keyDown": "Hyper"}]})";
    // Each case pairs arguments with a piece of text the message must repeat, so that the user
    // sees which option, value or file was at fault.
    struct Case {
        std::string args, mentions;
    } cases[] = {
        {"--headless --frames x", "--frames"},
        {"--headless --scene 99 --frames 1", "99"},
        {"--headless --scene Nowhere --frames 1", "Nowhere"},
        {"--bogus", "--bogus"},
        {"--headless --frames 1 --input " + input.string(), "Hyper"},
        {"--headless --frames 1 --input /nonexistent/in.json", "/nonexistent/in.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = showcase(c.args);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
    fs::remove(input);
}

TEST(ShowcaseBinary, BrokenSceneDataIsRefusedBeforeAnythingRuns) {
    const fs::path assets = tempFile("assets");
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes/build.json") << R"({"scenes": [{"name": "A", "path": "scenes/a.json"}]})";
    // The Timer is given a "speed" it must refuse. The message has to lead to the spot by naming
    // the file, the object and the field.
    std::ofstream(assets / "scenes/a.json")
        << R"({"objects": [{"name": "Ship", "components": [{"type": "Timer", "speed": 1}]}]})";
    const RunResult r = showcase("--headless --frames 1 --assets " + assets.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("a.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("'Ship'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("speed"), std::string::npos) << r.output;
    fs::remove_all(assets);
}

TEST(ShowcaseBinary, ValidationRefusesWhatWouldOnlyFailLater) {
    const fs::path assets = tempFile("validate-assets");
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes/build.json") << R"({"scenes": [{"name": "A", "path": "scenes/a.json"}]})";
    // The button's target exists and has a Main_menu, so the misspelt operation is the one thing
    // for validation to find here.
    std::ofstream(assets / "scenes/a.json")
        << R"({"objects": [{"name": "Canvas", "components": [{"type": "Main_menu"}],
        "children": [{"name": "Play", "components": [{"type": "Button",
          "onClick": [{"target": "Canvas", "operation": "Main_menu.PlayGme"}]}]}]}]})";
    struct Case {
        std::string args;
        std::vector<std::string> mentions;
    } cases[] = {
        {"--validate --assets " + assets.string(),
         {"a.json", "object 'Canvas/Play'", "Button field 'onClick'",
          "Main_menu has no operation 'PlayGme'"}},
        {"--validate --assets /nonexistent", {"/nonexistent/scenes/build.json", "no build order"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = showcase(c.args);
        EXPECT_EQ(r.code, 1) << r.output;
        for (const auto& m : c.mentions)
            EXPECT_NE(r.output.find(m), std::string::npos) << r.output;
        // Output containing "All " counts as a claim of success and must not appear beside a
        // failure. An error message worded with it would fail here too.
        EXPECT_EQ(r.output.find("All "), std::string::npos) << r.output;
    }
    fs::remove_all(assets);
}

TEST(ShowcaseBinary, AFailedScriptedCallOrAMissingDisplayFailsTheRun) {
    const fs::path input = tempFile("failing-call.json");
    std::ofstream(input) << R"({"events": [{"frame": 2, "call": "Main_menu.Fly"}]})";
    // Four frames let the run get to the call in frame 2. The "event 0" expected below is the
    // call's place in the events list, counted from zero.
    RunResult r = showcase("--headless --frames 4 --log /dev/null --input " + input.string());
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(input.string() + ": event 0: scripted call Main_menu.Fly in frame 2 failed"),
              std::string::npos)
        << r.output;
    fs::remove(input);

    // Both display variables are removed so that the run finds no display on a desktop machine
    // either.
    r = showcase("--window --frames 1 --log /dev/null", "env -u DISPLAY -u WAYLAND_DISPLAY ");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("--window needs a display"), std::string::npos) << r.output;
}

// Without SHOWCASE_ASSETS, from a working folder that has no assets, the built binary finds the
// assets above it.
TEST(ShowcaseBinary, FindsItsAssetsFromAnyWorkingFolder) {
    // The shell changes folder before it starts the binary, so SHOWCASE_BINARY has to be an
    // absolute path.
    const std::string fromRoot = "cd / && env -u SHOWCASE_ASSETS ";
    RunResult r = showcase("--list-scenes", fromRoot);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("1\tSpace"), std::string::npos) << r.output;
}

// The space scene after ten seconds at seed 7, as a checksum of its dump: a change in the frame
// order, the physics, the random draws or the scene data shows here.
TEST(ShowcaseBinary, TheSpaceSceneAtSeedSevenEndsInThePinnedState) {
    const std::string pinned = "3949170735 65043";
    const fs::path dump = tempFile("space.json");
    // The text ends with the option that takes a path, so the run can add its temp file and the
    // failure message a plain file name. Without --dt, 600 frames make the ten seconds, 1/60 s
    // each.
    const std::string args =
        "--headless --size 160x90 --scene 1 --frames 600 --seed 7 --log /dev/null --dump-scene ";
    const RunResult r = showcase(args + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(dump);
    EXPECT_EQ(cksum(text.str()), pinned)
        << "The space scene ends differently. If that is meant, pin the value this prints:\n"
        << "  build/showcase " << args << "space.json && cksum space.json";
}

TEST(ShowcaseBinary, TheSameSeedGivesTheSameSpaceSceneEveryRun) {
    // Makes one run of 200 frames at 0.02 s, four seconds of play, and returns its dump as text.
    // The exit code is checked with EXPECT because ASSERT returns without a value, which a lambda
    // returning a string cannot do.
    auto dumpOf = [](const std::string& seed, const std::string& name) {
        const fs::path dump = tempFile(name);
        const RunResult r = showcase("--headless --size 160x90 --scene 1 --frames 200 --dt 0.02 --seed " +
                                     seed + " --log /dev/null --dump-scene " + dump.string());
        EXPECT_EQ(r.code, 0) << r.output;
        std::ifstream in(dump);
        std::stringstream text;
        text << in.rdbuf();
        fs::remove(dump);
        return text.str();
    };
    const std::string a = dumpOf("7", "a.json"), b = dumpOf("7", "b.json"), c = dumpOf("8", "c.json");
    // Two runs that left no dump would both read as empty and compare equal, so emptiness is ruled
    // out first.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Another seed has to change the dump, otherwise a run that ignored its seed would pass the
    // comparison above.
    EXPECT_NE(a, c);
}
