#include "avatar/definition/AvatarDefinition.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace avatar;

namespace {

const char* const WorkedExample = "AA*|R:HumanFemale|W:ShirtA,TrousersB,|C:Skin,3=0,FFF0C8A0;2,FFFFFFFF,"
                                  "40202020;|D:height=157C;headSize=2328;|";

AvatarDefinition workedExample() {
    AvatarDefinition adf;
    adf.RaceName = "HumanFemale";
    adf.Wardrobe = std::vector<std::string>{"ShirtA", "TrousersB"};
    OverlayColorData skin(3);
    skin.name = "Skin";
    skin.channelMask[0] = engine::toColor(engine::Color32(0xF0, 0xC8, 0xA0, 0xFF));
    skin.channelAdditiveMask[2] = engine::toColor(engine::Color32(0x20, 0x20, 0x20, 0x40));
    OverlayColorData untouched(2);
    untouched.name = "Hair";
    adf.SetColors({skin, untouched});
    adf.SetDNA(std::vector<std::string>{"height", "headSize"}, {0.55f, 0.9f},
               *std::make_unique<engine::Log>());
    return adf;
}

} // namespace

TEST(AvatarDefinition, WorkedExampleWritesAndReadsBack) {
    const AvatarDefinition adf = workedExample();
    ASSERT_EQ(adf.Colors->size(), 1u) << "a colour with only default channels is left out";
    EXPECT_EQ(adf.ToCompressedString("|"), WorkedExample);

    const AvatarDefinition back = AvatarDefinition::FromCompressedString(WorkedExample, '|');
    EXPECT_EQ(back, adf);
    EXPECT_NEAR(back.Dna->at(0).Value(), 0.55f, 1e-6f);

    std::string lines = WorkedExample;
    for (char& c : lines)
        if (c == '|') c = '\n';
    const std::vector<std::uint8_t> bytes = adf.ToASCIIString();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), lines);
    EXPECT_EQ(AvatarDefinition::FromASCIIString(bytes), adf);
}

TEST(AvatarDefinition, WriterEdgeCases) {
    AvatarDefinition bare;
    bare.RaceName = "HumanMale";
    EXPECT_EQ(bare.ToCompressedString("|"), "AA*|R:HumanMale|");
    const AvatarDefinition back = AvatarDefinition::FromCompressedString("AA*|R:HumanMale|", '|');
    EXPECT_EQ(back.RaceName, "HumanMale");
    EXPECT_FALSE(back.Wardrobe);
    EXPECT_FALSE(back.Dna);
    ASSERT_TRUE(back.Colors);
    EXPECT_TRUE(back.Colors->empty());

    AvatarDefinition empties;
    empties.Wardrobe = std::vector<std::string>{};
    empties.Dna = std::vector<DnaDef>{};
    SharedColorDef black("Eyes", 1);
    black.SetChannels({ColorDef(0, 0, 0)});
    empties.Colors = std::vector<SharedColorDef>{black};
    EXPECT_EQ(empties.ToCompressedString("|"), "AA*|R:|W:|C:Eyes,1=0,0;|D:|");
    const AvatarDefinition emptiesBack =
        AvatarDefinition::FromCompressedString(empties.ToCompressedString("|"), '|');
    EXPECT_FALSE(emptiesBack.Dna) << "an empty DNA section comes back absent";
    EXPECT_EQ(emptiesBack.Colors->at(0).channels.at(0), ColorDef(0, 0, 0));
}

TEST(AvatarDefinition, NegativeDnaUsesTwosComplementAndOverflowIsRaised) {
    AvatarDefinition adf;
    adf.Dna = std::vector<DnaDef>{DnaDef("belly", -0.1f)};
    EXPECT_EQ(adf.Dna->at(0).val, -1000);
    EXPECT_EQ(adf.ToCompressedString("|"), "AA*|R:|D:belly=FFFFFC18;|");
    const auto back = AvatarDefinition::FromCompressedString(adf.ToCompressedString("|"), '|');
    EXPECT_EQ(back.Dna->at(0).val, -1000);
    EXPECT_NEAR(back.Dna->at(0).Value(), -0.1f, 1e-6f);

    EXPECT_EQ(DnaDef("a", 3.2767f).val, 32767);
    EXPECT_EQ(DnaDef("a", -3.2768f).val, -32768);
    EXPECT_EQ(DnaDef("a", 0.00005f).val, 0) << "halves go to even";
    EXPECT_THROW(DnaDef("a", 3.2768f), std::overflow_error);
    EXPECT_EQ(DnaDef("a", -3.27685f).val, -32768) << "-32768.5 rounds to even";
    EXPECT_THROW(DnaDef("a", -3.2769f), std::overflow_error);
}

TEST(AvatarDefinition, ReaderToleratesWhatTheGrammarAllows) {
    struct Case {
        const char* text;
        const char* race;
        size_t colors;
        size_t firstColorChannels;
    };
    const Case cases[] = {
        {"AA*||R:A||", "A", 0, 0},                    // repeated separators
        {"R:  B  |", "B", 0, 0},                      // no header, blanks after the colon trimmed
        {"AA*| R:C|R:D|", "D", 0, 0},                 // a leading blank hides an entry; later R wins
        {"R:E|C:Skin,3=|", "E", 0, 0},                // nothing after "=" is no colour at all
        {"R:F|C:Skin,3=1,FF;|", "F", 1, 1},           // two parts: additive 0
        {"R:G|C:Skin,3=1,FF;1,2,3,4;5;|", "G", 1, 1}, // pieces of other sizes are skipped
        {"R:H|C:Skin=1,FF;|C:Hair,1=|", "H", 0, 0},   // no count: ignored
        {"R:I|C:Skin,2=;;|", "I", 1, 0},              // kept even with no channel left
    };
    for (const Case& c : cases) {
        const AvatarDefinition adf = AvatarDefinition::FromCompressedString(c.text, '|');
        EXPECT_EQ(adf.RaceName, c.race) << c.text;
        ASSERT_EQ(adf.Colors->size(), c.colors) << c.text;
        if (c.colors) {
            EXPECT_EQ(adf.Colors->at(0).channels.size(), c.firstColorChannels) << c.text;
        }
    }
    const auto two = AvatarDefinition::FromCompressedString("R:F|C:Skin,3=1,FF;|", '|');
    EXPECT_EQ(two.Colors->at(0).channels.at(0), ColorDef(1, 0xFF, 0));

    const auto wardrobe = AvatarDefinition::FromCompressedString("W:a,,b,|W: c ,|D:x=1;|D:|D:;|", '|');
    EXPECT_EQ(*wardrobe.Wardrobe, std::vector<std::string>{"c "});
    ASSERT_TRUE(wardrobe.Dna) << "a D entry without pieces leaves the earlier one";
    EXPECT_EQ(wardrobe.Dna->at(0), DnaDef("x", std::int32_t{1}));
}

TEST(AvatarDefinition, MalformedInputRaisesWithoutPartialResult) {
    struct Case {
        const char* text;
        const char* kind;
    };
    const Case cases[] = {
        {"R:A|C:Skin,x=0,FF;|", "format"},
        {"R:A|C:Skin,3=0,GG;|", "format"},
        {"R:A|D:height=12Z;|", "format"},
        {"R:A|C:Skin,99999999999=0,FF;|", "overflow"},
        {"R:A|C:Skin,3=0,1FFFFFFFF;|", "overflow"},
        {"R:A|D:height=100000000;|", "overflow"},
        {"R:A|W|", "range"},
        {"D", "range"},
    };
    for (const Case& c : cases) {
        const std::string kind = c.kind;
        try {
            AvatarDefinition::FromCompressedString(c.text, '|');
            ADD_FAILURE() << c.text << " was read";
        } catch (const std::overflow_error&) {
            EXPECT_EQ(kind, "overflow") << c.text;
        } catch (const std::out_of_range&) {
            EXPECT_EQ(kind, "range") << c.text;
        } catch (const std::invalid_argument&) {
            EXPECT_EQ(kind, "format") << c.text;
        }
    }
}

TEST(AvatarDefinition, MismatchedLengthsAreLoggedAndChangeNothing) {
    engine::Log log;
    AvatarDefinition adf = workedExample();
    const AvatarDefinition before = adf;
    adf.SetDefaultColors({"Skin", "Hair"}, {0xFF000000u}, log);
    adf.SetDNA(std::vector<std::string>{"height"}, {0.1f, 0.2f}, log);
    EXPECT_EQ(adf, before);
    EXPECT_EQ(log.count("Color lengths must match"), 1);
    EXPECT_EQ(log.count("SetDNA: length of names and values must match."), 1);
    EXPECT_EQ(log.countLevel(engine::LogLevel::Error), 2);

    adf.SetDefaultColors({"Skin"}, {0xFF102030u}, log);
    EXPECT_EQ(adf.ToCompressedString("|"),
              "AA*|R:HumanFemale|W:ShirtA,TrousersB,|C:Skin,1=1,FF102030;|D:height=157C;headSize=2328;|");
}

TEST(AvatarDefinition, NonAsciiBecomesQuestionMarks) {
    AvatarDefinition adf;
    adf.RaceName = "Caf\xC3\xA9";
    const auto bytes = adf.ToASCIIString();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "AA*\nR:Caf?\n");
    EXPECT_EQ(AvatarDefinition::FromASCIIString({'R', ':', 0xE9, 'x'}).RaceName, "?x");
}
