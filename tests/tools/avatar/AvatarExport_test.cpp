/*
 * Runs the avatar tool as a separate process to check that an exported glb carries its avatar
 * definition and can give it back. Definitions go in as a file, as quoted text or as JSON, and
 * convert reads them out of the glb again for comparison with the starting text. Further tests
 * cover refused input and hand exported files to an outside glTF validator. Asset paths are
 * relative, so the tests must start in the folder that holds assets.
 */
#include "engine/core/Json.h"
#include "tests/support/GlbBytes.h"
#include "tests/tools/avatar/AvatarToolRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

using namespace avatar_tool_test;

using testing_support::glbAround;

namespace {

// The closing newline belongs to the text: both the sample file and the output of convert are
// compared with it byte for byte.
const std::string SampleText =
    "AA*|R:HumanFemale|W:FemaleHairLong,FemaleTshirt1,FemaleJeans1,FemaleShoes1,|\n";

} // namespace

TEST(AvatarExport, TheSampleExportsAndItsDefinitionComesBackThroughConvertAndValidate) {
    ScratchFolder dir("avatar-export");
    ASSERT_EQ(readBytes("assets/avatar/samples/Sample.txt"), SampleText);
    // The slash binds tighter than the plus, so ScratchFolder first turns the name into a full
    // path and the command text is joined afterwards.
    const RunResult made = avatarTool("export assets/avatar/samples/Sample.txt " + dir / "sample.glb");
    ASSERT_EQ(made.code, 0) << made.output;
    EXPECT_NE(made.output.find("race HumanFemale"), std::string::npos) << made.output;
    EXPECT_EQ(readBytes(dir / "sample.glb").substr(0, 4), "glTF");

    const RunResult text = avatarTool("convert --from glb --to text " + dir / "sample.glb");
    ASSERT_EQ(text.code, 0) << text.output;
    EXPECT_EQ(text.output, SampleText);
    const RunResult valid = avatarTool("validate " + dir / "sample.glb");
    EXPECT_EQ(valid.code, 0) << valid.output;
    EXPECT_NE(valid.output.find("binary glTF"), std::string::npos) << valid.output;

    // Definition text longer than a file name may be is read as text.
    std::string dna = "D:";
    for (const char* name : {"height", "belly", "waist", "armLength", "legsSize", "headSize", "handsSize",
                             "feetSize", "neckThickness", "upperWeight", "lowerWeight", "upperMuscle",
                             "lowerMuscle", "forearmLength", "forearmWidth", "armWidth", "noseSize"})
        dna += std::string(name) + "=157C;";
    // The newline is dropped so that the DNA section follows the wardrobe's closing bar directly.
    // The result is 337 characters long, past the 255 that a file name commonly may have.
    const std::string longText = SampleText.substr(0, SampleText.size() - 1) + dna + "|";
    ASSERT_GT(longText.size(), 255u);
    // The single quotes keep the shell from reading the bars as pipes and the semicolons as
    // command ends.
    const RunResult fromText = avatarTool("export '" + longText + "' " + dir / "long.glb");
    ASSERT_EQ(fromText.code, 0) << fromText.output;
    EXPECT_EQ(avatarTool("convert --from glb --to text " + dir / "long.glb").output, longText + "\n");

    // Any form the tool reads goes in: here the JSON definition, from the file just made.
    ASSERT_EQ(avatarTool("convert --from glb --to json " + dir / "sample.glb " + dir / "sample.json").code,
              0);
    const RunResult again = avatarTool("export " + dir / "sample.json " + dir / "again.glb");
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(avatarTool("convert --from glb --to text " + dir / "again.glb").output, SampleText);
}

TEST(AvatarExport, AFileWithoutADefinitionOrAnUnbuildableOneIsRefusedWithAMessage) {
    ScratchFolder dir("avatar-export-bad");
    std::ofstream(dir / "bare.glb", std::ios::binary) << glbAround(R"({"asset":{"version":"2.0"}})");
    std::ofstream(dir / "list.glb", std::ios::binary)
        << glbAround(R"({"asset":{"version":"2.0","extras":[]}})");
    std::ofstream(dir / "bad.json") << R"({"RaceName":"HumanMale","Dna":[{"Name":"height","val":"x"}]})";
    // A value nested deep where a name belongs is named by the field, not written out.
    std::ofstream(dir / "deep.json") << R"({"Wardrobe":[)" << std::string(300000, '[')
                                     << std::string(300000, ']') << "]}";
    // Each row gives the arguments, a piece of the expected message and the exit code. The code
    // depends on the command: for the same bare.glb, validate exits with 1 while convert and
    // export exit with 2.
    struct Case {
        std::string args, mentions;
        int code;
    } cases[] = {
        {"convert --from glb --to text " + dir / "bare.glb", dir / "bare.glb carries no avatar definition",
         2},
        {"convert --from glb --to text " + dir / "list.glb", dir / "list.glb carries no avatar definition",
         2},
        {"validate " + dir / "bare.glb", "carries no avatar definition", 1},
        {"export " + dir / "bare.glb " + dir / "out.glb", "carries no avatar definition", 2},
        // JSON definition errors name the file and the field.
        {"convert --from json --to text " + dir / "bad.json", dir / "bad.json: Dna[0].val", 2},
        {"export " + dir / "bad.json " + dir / "out.glb", dir / "bad.json: Dna[0].val", 2},
        {"convert --from json --to text " + dir / "deep.json",
         "deep.json: Wardrobe[0] must be a text, got a list of 1 values", 2},
        {"export 'AA*|R:Elf|' " + dir / "out.glb --frames 3", "no race named 'Elf') not done after 3 frames",
         2},
        {"convert --from text --to glb", "avatar export makes glb files", 1},
        {"export " + dir / "bad.json", "export needs DEFINITION and OUT.glb", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = avatarTool(c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
    // Three of the rows above name out.glb as their target, and a refused export must not leave a
    // file there.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.glb"));
}

TEST(AvatarExport, TheGltfValidatorFindsNoErrorOrWarningInTheSampleOrAReshapedAvatar) {
    const std::string modules = GLTF_VALIDATOR_MODULES;
    if (!std::filesystem::exists(modules + "/gltf-validator"))
        GTEST_SKIP() << "the npm package gltf-validator is not in " << modules
                     << " (npm missing or its registry out of reach when the tests started)";
    ScratchFolder dir("avatar-export-validator");
    // The sample as it is, and a man reshaped by his DNA (bones scaled unevenly).
    const std::string reshaped = "'AA*|R:HumanMale|W:MaleTshirt1,MaleJeans1,|D:height=2328;armLength=3E8;"
                                 "belly=2328;headSize=BB8;legsSize=1F40;upperWeight=7D0;|'";
    // The first entry is a path and the second is text that brings its own shell quotes, so both
    // can be pasted into the command as they are. DNA values are hexadecimal ten-thousandths: 2328
    // is 9000, or 0.9, and 3E8 is 1000, or 0.1.
    for (const std::string& definition : {std::string("assets/avatar/samples/Sample.txt"), reshaped}) {
        SCOPED_TRACE(definition);
        ASSERT_EQ(avatarTool("export " + definition + " " + dir / "out.glb").code, 0);
        const RunResult report =
            run("node " + std::string(GLTF_VALIDATOR_SCRIPT) + " " + modules + " " + dir / "out.glb");
        ASSERT_EQ(report.code, 0) << report.output;
        // The run helper joins the error stream to the output, so the script has to print nothing
        // but its JSON report for this parse to succeed.
        const auto found = engine::Json::parse(report.output);
        EXPECT_EQ(found["numErrors"], 0) << found.dump(2);
        EXPECT_EQ(found["numWarnings"], 0) << found.dump(2);
    }
}
