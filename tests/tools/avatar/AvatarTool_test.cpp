/*
 * Drives the avatar tool's dna, convert and validate commands, along with bad arguments to render,
 * through the shell and judges them by exit code and printed text. Input reaches the tool either
 * as a file in a temporary folder or as the second argument of avatarTool, which is fed to
 * standard input. The conversion tests chain two runs, so the output of the first becomes the
 * input of the second and the end can be compared with the start.
 */
#include "engine/core/Json.h"
#include "tests/tools/avatar/AvatarToolRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

using namespace avatar_tool_test;

TEST(AvatarTool, DnaPrintsBonesAndMeasuresThatFollowTheValues) {
    const RunResult neutral = avatarTool("dna --race HumanFemale");
    // Height is the one value changed between the two runs, so a greater characterHeight below
    // must come from it.
    const RunResult tall = avatarTool("dna --race HumanFemale --set height=1");
    ASSERT_EQ(neutral.code, 0) << neutral.output;
    ASSERT_EQ(tall.code, 0) << tall.output;
    const auto a = engine::Json::parse(neutral.output), b = engine::Json::parse(tall.output);
    EXPECT_EQ(a["race"], "HumanFemale");
    EXPECT_GT(a["bones"].size(), 50u);
    EXPECT_GT(b["characterHeight"].get<float>(), a["characterHeight"].get<float>());
}

TEST(AvatarTool, ConvertGoesFromTextToJsonAndBack) {
    // Here line breaks separate the sections, where other tests use bars. C000 is hexadecimal for
    // 49152 and has to survive the trip through JSON with the same digits.
    const std::string text = "AA*\nR:HumanMale\nW:MaleHair1,\nD:height=C000;\n";
    const RunResult json = avatarTool("convert --from text --to json", text);
    ASSERT_EQ(json.code, 0) << json.output;
    const RunResult back = avatarTool("convert --from json --to text", json.output);
    ASSERT_EQ(back.code, 0) << back.output;
    EXPECT_NE(back.output.find("R:HumanMale"), std::string::npos) << back.output;
    EXPECT_NE(back.output.find("height=C000;"), std::string::npos) << back.output;
}

TEST(AvatarTool, BadInputGetsAMessageAndANonZeroExit) {
    const std::string dnaVal = R"({"RaceName":"HumanMale","Dna":[{"Name":"height","val":VALUE}]})";
    // Cuts the template at the placeholder and closes the brackets again, so withVal("1.5") yields
    // an entry that ends in "val":1.5}]}. The value is pasted without quotes and therefore reaches
    // the parser as a JSON number.
    auto withVal = [&](const std::string& v) { return dnaVal.substr(0, dnaVal.find("VALUE")) + v + "}]}"; };
    // Several rows sit just past a limit: 2147483648 is one more than a signed 32-bit integer
    // holds, 4294967296 one more than an unsigned one, and 1e39 is beyond the range of a float. An
    // empty input leaves standard input without a redirect. A request for help exits with 0 even
    // when the rest of the command is incomplete.
    struct Case {
        std::string args, input, mentions;
        int code; // 1: the command line is wrong, 2: the input is
    } cases[] = {
        {"", "", "usage", 1},
        {"dna", "", "--race", 1},
        {"dna --race Nobody", "", "Nobody", 2},
        {"dna --race HumanFemale --set nosuchdna=1", "", "nosuchdna", 1},
        {"dna --race HumanFemale --set height=nan", "", "--set height", 1},
        {"dna --race HumanFemale --set height=inf", "", "--set height", 1},
        {"dna --race HumanFemale --set height=-inf", "", "--set height", 1},
        {"dna --race HumanFemale --set height=1e39", "", "--set height", 1},
        {"dna --race HumanFemale --set height=0.5x", "", "--set height", 1},
        {"convert --from text --to json", "AA*\nD:height=XYZ;\n", "XYZ", 2},
        {"convert --from text --to json", "AA*\nC:Skin,3=-1,FF;\n", "channel -1", 2},
        {"convert --from json --to text", withVal("2147483648"), "Dna[0].val", 2},
        {"convert --from json --to text", withVal("1.5"), "Dna[0].val", 2},
        {"convert --from json --to text", withVal("1e30"), "Dna[0].val", 2},
        {"convert --from json --to text",
         R"({"Colors":[{"name":"Skin","count":3,"channels":[{"chan":0,"mCol":4294967296}]}]})",
         "Colors[0].channels[0].mCol", 2},
        {"render /nonexistent.json /tmp/x.png", "", "/nonexistent.json", 2},
        {"render AA* /tmp/x.png --width 1.5", "", "--width", 2},
        {"render AA* /tmp/x.png --height 100000", "", "--height", 2},
        {"convert --from text --to json IN --help", "", "usage", 0},
        {"dna -h", "", "usage", 0},
        {"convert --from text --to json --bogus", "", "unknown option --bogus", 1},
        {"render AA* --out.png", "", "unknown option --out.png", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args + " < " + c.input);
        const RunResult r = avatarTool(c.args, c.input);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
}

TEST(AvatarTool, ConvertKeepsTheLargestValuesItsFieldsHold) {
    // These are the extremes that must still pass: the full unsigned 32-bit range for a colour,
    // and both ends of the signed range for DNA.
    const std::string json = R"({"RaceName":"HumanMale","Wardrobe":null,"Colors":[{"name":"Skin","count":16,)"
                             R"("channels":[{"chan":15,"mCol":4294967295,"aCol":1}]}],)"
                             R"("Dna":[{"Name":"a","val":2147483647},{"Name":"b","val":-2147483648}]})";
    const RunResult text = avatarTool("convert --from json --to text", json);
    ASSERT_EQ(text.code, 0) << text.output;
    // The null wardrobe produces no W section. Negative DNA is written as its two's complement
    // bits, so -2147483648 becomes 80000000.
    EXPECT_EQ(text.output, "AA*|R:HumanMale|C:Skin,16=15,FFFFFFFF,1;|D:a=7FFFFFFF;b=80000000;|\n");
    const RunResult back = avatarTool("convert --from text --to json", text.output);
    ASSERT_EQ(back.code, 0) << back.output;
    // Comparing parsed values ignores spacing, and it also requires the missing W section to come
    // back as null.
    EXPECT_EQ(engine::Json::parse(back.output), engine::Json::parse(json));
}

TEST(AvatarTool, ConvertCarriesADefinitionThroughEveryForm) {
    const fs::path dir = fs::temp_directory_path() / ("avatar-forms-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string text =
        "AA*|R:HumanFemale|W:FemaleShirt1,FemaleJeans1,|C:Skin,3=0,FFF0C8A0;2,FFFFFFFF,40202020;|"
        "D:height=157C;|\n";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(dir / "start.txt") << text;
    for (const char* form : {"ascii", "json", "binary", "recipe"}) {
        SCOPED_TRACE(form);
        const std::string there = (dir / (std::string("def.") + form)).string();
        const RunResult to = avatarTool("convert --from text --to " + std::string(form) + " " +
                                        (dir / "start.txt").string() + " " + there);
        ASSERT_EQ(to.code, 0) << to.output;
        const RunResult back = avatarTool("convert --from " + std::string(form) + " --to text " + there);
        ASSERT_EQ(back.code, 0) << back.output;
        // The other three forms are lossless and must return the identical text; recipe stores
        // values in bytes and gets the looser checks below.
        if (std::string(form) != "recipe") {
            EXPECT_EQ(back.output, text);
            continue;
        }
        // Packed recipe text keeps colours and DNA in bytes and lists every humanoid value.
        EXPECT_NE(back.output.find(
                      "R:HumanFemale|W:FemaleShirt1,FemaleJeans1,|C:Skin,3=0,FFF0C8A0;2,FFFFFFFF,40202020;|"),
                  std::string::npos)
            << back.output;
        // 157C is 5500, or 0.55. Times 255 that is 140.25, stored as 140; 140/255 is about 0.5490,
        // which prints as 5490, or 1572 in hexadecimal.
        EXPECT_NE(back.output.find("height=1572;"), std::string::npos) << "0.55 travels as 140/255";
        // The starting text does not mention belly, so this is a value the recipe form adds.
        // 128/255 is about 0.5020, giving 5020, or 139C.
        EXPECT_NE(back.output.find("belly=139C;"), std::string::npos) << "0.5 travels as 128/255";
    }
    fs::remove_all(dir);
}

TEST(AvatarTool, ValidateNamesTheFormAndEveryUnknownName) {
    const fs::path dir = fs::temp_directory_path() / ("avatar-validate-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Three unknown names stand beside one known recipe, so the checks can tell a real complaint
    // from a list of everything in the file.
    std::ofstream(dir / "bad.txt") << "AA*|R:Elf|W:Cloak,FemaleShirt1,|D:wings=157C;|\n";
    std::ofstream(dir / "bad.recipe")
        << R"({"version":3,"race":"HumanMale","slotsV3":[{"id":"Tail","overlays":[{"id":"Scales","colorIdx":-1}]}],)"
        << R"("packedDna":[{"dnaType":"ZELDnaDragon","packedDna":"{}"}]})";
    const RunResult text = avatarTool("validate " + (dir / "bad.txt").string());
    EXPECT_EQ(text.code, 1);
    // One run has to report all of these, so validate may not stop at the first problem.
    for (const char* p : {"compressed text", "unknown race 'Elf'", "unknown wardrobe recipe 'Cloak'",
                          "unknown DNA name 'wings'"})
        EXPECT_NE(text.output.find(p), std::string::npos) << p << "\n" << text.output;
    EXPECT_EQ(text.output.find("FemaleShirt1"), std::string::npos) << "a known recipe is no problem";

    const RunResult recipe = avatarTool("validate " + (dir / "bad.recipe").string());
    EXPECT_EQ(recipe.code, 1);
    for (const char* p : {"packed recipe text", "unknown slot 'Tail'", "unknown overlay 'Scales'",
                          "unknown DNA type 'ZELDnaDragon'"})
        EXPECT_NE(recipe.output.find(p), std::string::npos) << p << "\n" << recipe.output;

    // Truncated binary bytes are a problem the tool names, not a crash.
    ASSERT_EQ(avatarTool("convert --from text --to binary " + (dir / "bad.txt").string() + " " +
                         (dir / "whole.bin").string())
                  .code,
              0);
    // The conversion above succeeds although bad.txt holds unknown names: convert carries names
    // along, and validate is the command that objects to them.
    std::ifstream whole(dir / "whole.bin", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(whole), {}};
    // Half of the bytes keeps the beginning, from which the tool must still recognise the binary
    // form, but breaks off the stream behind it.
    std::ofstream(dir / "cut.bin", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const RunResult cut = avatarTool("validate " + (dir / "cut.bin").string());
    EXPECT_EQ(cut.code, 1);
    EXPECT_NE(cut.output.find("binary definition"), std::string::npos) << cut.output;
    EXPECT_NE(cut.output.find("cannot be read: binary object stream"), std::string::npos) << cut.output;
    fs::remove_all(dir);

    // Every committed recipe asset passes.
    for (const auto& entry : fs::recursive_directory_iterator("assets/avatar/recipes")) {
        // The walk also yields folders and other kinds of files, which are passed over here.
        if (entry.path().extension() != ".json") continue;
        const RunResult r = avatarTool("validate " + entry.path().string());
        EXPECT_EQ(r.code, 0) << r.output;
    }
}
