/*
 * Pins the text, ASCII and JSON forms of AvatarDefinition, both what is written and what is read
 * back. One worked definition goes through all three forms and must come back equal; tables of
 * short inputs then fix which oddities the readers accept and which error each bad value raises.
 * The forms differ in places: the text reader always yields a colour list, while the JSON reader
 * keeps an absent one absent. Setters report mismatched lengths to a log and change nothing,
 * whereas the readers throw.
 */
#include "avatar/definition/AvatarDefinition.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace avatar;

namespace {

// Sections end with the separator and numbers after a name are hex. DNA is stored as the value
// times 10000, so 0.55 becomes 5500, written 157C, and 0.9 becomes 9000, written 2328. In the
// colour, 3 is the channel count, each piece starts with a channel index, and the values are in
// alpha, red, green, blue order. Channel 1 is left out because it has default values, and channel
// 0 omits its additive part because that is zero.
const char* const WorkedExample = "AA*|R:HumanFemale|W:ShirtA,TrousersB,|C:Skin,3=0,FFF0C8A0;2,FFFFFFFF,"
                                  "40202020;|D:height=157C;headSize=2328;|";

// Builds the value that the literal above describes, starting from real colour data so that the
// conversion to packed channels is covered too.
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
    // The log is needed only if the lengths differ. The temporary one lives until the end of this
    // statement, long enough for the call.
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
    // The value comes back through division by 10000, so it is compared with a tolerance; the
    // stored integer was already matched exactly by the equality check.
    EXPECT_NEAR(back.Dna->at(0).Value(), 0.55f, 1e-6f);

    // The ASCII form is the same text with line feeds as separators, so the expected bytes are
    // derived from the one literal.
    std::string lines = WorkedExample;
    for (char& c : lines)
        if (c == '|') c = '\n';
    const std::vector<std::uint8_t> bytes = adf.ToASCIIString();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), lines);
    EXPECT_EQ(AvatarDefinition::FromASCIIString(bytes), adf);
}

// An absent section writes nothing, while a present but empty one writes its bare letter, as in
// "W:|". Reading doesn't restore that difference everywhere: an empty D comes back absent, and
// missing colours come back as an empty list.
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
    // Black has a mask of 0, which is not the default for a mask, so it must be written out. Only
    // the additive part may be dropped when it is zero.
    black.SetChannels({ColorDef(0, 0, 0)});
    empties.Colors = std::vector<SharedColorDef>{black};
    EXPECT_EQ(empties.ToCompressedString("|"), "AA*|R:|W:|C:Eyes,1=0,0;|D:|");
    const AvatarDefinition emptiesBack =
        AvatarDefinition::FromCompressedString(empties.ToCompressedString("|"), '|');
    EXPECT_FALSE(emptiesBack.Dna) << "an empty DNA section comes back absent";
    EXPECT_EQ(emptiesBack.Colors->at(0).channels.at(0), ColorDef(0, 0, 0));
}

// Values are scaled by 10000, rounded and then held to the signed 16-bit range, although the text
// form writes them as 32 bits: -0.1 becomes -1000, which is FFFFFC18. Rounding happens before the
// range check, so -3.27685 still passes as -32768 while -3.2769 gives -32769 and throws.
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

// Fixes the leniency of the text reader, so that a stricter parser doesn't start to reject strings
// it accepts now. Entries it can't use are skipped, and the entries after them are still read.
TEST(AvatarDefinition, ReaderToleratesWhatTheGrammarAllows) {
    struct Case {
        const char* text;
        const char* race;
        size_t colors;
        size_t firstColorChannels;
    };
    // Whether a colour survives depends on its text after the equals sign. With nothing there it
    // is dropped, but a lone ";" is enough to keep it with no channels. A channel piece needs two
    // or three parts; pieces of one or four parts are passed over.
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
        // An assertion and not an expectation, because the channel check below reads the first
        // colour.
        ASSERT_EQ(adf.Colors->size(), c.colors) << c.text;
        if (c.colors) {
            EXPECT_EQ(adf.Colors->at(0).channels.size(), c.firstColorChannels) << c.text;
        }
    }
    const auto two = AvatarDefinition::FromCompressedString("R:F|C:Skin,3=1,FF;|", '|');
    EXPECT_EQ(two.Colors->at(0).channels.at(0), ColorDef(1, 0xFF, 0));

    // The second W replaces the first list as a whole. Only the blank straight after the colon is
    // trimmed, so the name keeps its trailing blank.
    const auto wardrobe = AvatarDefinition::FromCompressedString("W:a,,b,|W: c ,|D:x=1;|D:|D:;|", '|');
    EXPECT_EQ(*wardrobe.Wardrobe, std::vector<std::string>{"c "});
    ASSERT_TRUE(wardrobe.Dna) << "a D entry without pieces leaves the earlier one";
    EXPECT_EQ(wardrobe.Dna->at(0), DnaDef("x", std::int32_t{1}));
}

// Three kinds of failure are kept apart: text that isn't a number is invalid_argument, a number
// too large for its field is overflow_error, and an entry without a colon is out_of_range. The
// message has to name the colour or DNA entry and the field, so that a bad string can be traced.
TEST(AvatarDefinition, MalformedInputRaisesWithoutPartialResult) {
    struct Case {
        const char* text;
        const char* kind;
        const char* mentions;
    };
    // Counts and channel indexes are read as decimal, colours and DNA as hex. 1FFFFFFFF and
    // 100000000 each need 33 bits, one more than a field holds, while a minus sign in a hex field
    // is a format error.
    const Case cases[] = {
        {"R:A|C:Skin,x=0,FF;|", "format", "colour 'Skin' count"},
        {"R:A|C:Skin,3=0,GG;|", "format", "colour 'Skin' mCol"},
        {"R:A|C:Skin,3=0,FF,-1;|", "format", "colour 'Skin' aCol"},
        {"R:A|D:height=12Z;|", "format", "DNA 'height' val"},
        {"R:A|C:Skin,99999999999=0,FF;|", "overflow", "colour 'Skin' count"},
        {"R:A|C:Skin,3=9999999999,FF;|", "overflow", "colour 'Skin' chan"},
        {"R:A|C:Skin,3=0,1FFFFFFFF;|", "overflow", "colour 'Skin' mCol"},
        {"R:A|D:height=100000000;|", "overflow", "DNA 'height' val"},
        {"R:A|W|", "range", "W"},
        {"D", "range", "D"},
    };
    for (const Case& c : cases) {
        const std::string kind = c.kind;
        // None of the three caught types derives from another, so the order of the handlers
        // doesn't matter. An exception of another type escapes and fails the test.
        try {
            AvatarDefinition::FromCompressedString(c.text, '|');
            ADD_FAILURE() << c.text << " was read";
        } catch (const std::overflow_error& e) {
            EXPECT_EQ(kind, "overflow") << c.text;
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(kind, "range") << c.text;
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(kind, "format") << c.text;
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// Both setters compare lengths before they touch the definition: two names with one colour, then
// one name with two values. Each mismatch gives one error line and leaves the object equal to its
// copy.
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

    // With matching lengths the call replaces the whole colour list, so the earlier three-channel
    // Skin entry is gone, while race, wardrobe and DNA stay.
    adf.SetDefaultColors({"Skin"}, {0xFF102030u}, log);
    EXPECT_EQ(adf.ToCompressedString("|"),
              "AA*|R:HumanFemale|W:ShirtA,TrousersB,|C:Skin,1=1,FF102030;|D:height=157C;headSize=2328;|");
}

// Writing replaces a whole character, so the two UTF-8 bytes of the accented letter give one
// question mark. Reading works on single bytes, and each byte above 127 becomes one.
TEST(AvatarDefinition, NonAsciiBecomesQuestionMarks) {
    AvatarDefinition adf;
    adf.RaceName = "Caf\xC3\xA9";
    const auto bytes = adf.ToASCIIString();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "AA*\nR:Caf?\n");
    EXPECT_EQ(AvatarDefinition::FromASCIIString({'R', ':', 0xE9, 'x'}).RaceName, "?x");
}

// A channel must lie from 0 to 15 and a count from 0 to 16. These numbers fit a 32-bit integer, so
// they parse and are then refused by the range check, unlike the overflow cases. A count is
// checked even when no channel follows, as with 17.
TEST(AvatarDefinition, ReaderRefusesChannelsAndCountsNoColourCanHave) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"R:A|C:Skin,3=-1,FF;|", "channel -1"},
        {"R:A|C:Skin,3=2147483647,FF;|", "channel 2147483647"},
        {"R:A|C:Skin,3=200000000,FF;|", "channel 200000000"},
        {"R:A|C:Skin,3=16,FF;|", "channel 16"},
        {"R:A|C:Skin,800000001=0,FF;|", "count 800000001"},
        {"R:A|C:Skin,-1=0,FF;|", "count -1"},
        {"R:A|C:Skin,17=;|", "count 17"},
    };
    for (const Case& c : cases) {
        try {
            AvatarDefinition::FromCompressedString(c.text, '|');
            ADD_FAILURE() << c.text << " was read";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("'Skin'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    // The outermost accepted values: channel 15 with a count of 16, and a count of 0. Channels
    // keep the order of the text, so 15 comes before 0.
    const auto edge = AvatarDefinition::FromCompressedString("C:Skin,16=15,FF;0,FF;|C:Eyes,0=;|", '|');
    EXPECT_EQ(edge.Colors->at(0).channels.at(0), ColorDef(15, 0xFF, 0));
    EXPECT_EQ(edge.Colors->at(1).count, 0);

    AvatarDefinition built;
    SharedColorDef negative("Hair", 3);
    // SetChannels takes the index as it is; the range is enforced when Validate runs.
    negative.SetChannels({ColorDef(-5, 0xFF, 0)});
    built.Colors = std::vector<SharedColorDef>{negative};
    EXPECT_THROW(built.Validate(), std::out_of_range) << "a definition made in code is checked the same way";
}

// JSON writes colours as decimal numbers, so FFF0C8A0 appears as 4293970080, and it writes a zero
// aCol that the text form would omit. Member order and spacing are part of the expected string.
TEST(AvatarDefinition, JsonFormWritesEverySectionAndReadsItBack) {
    const AvatarDefinition adf = workedExample();
    const std::string json = adf.ToJSONString();
    EXPECT_EQ(
        json,
        R"({"RaceName":"HumanFemale","Wardrobe":["ShirtA","TrousersB"],"Colors":[{"name":"Skin",)"
        R"("count":3,"channels":[{"chan":0,"mCol":4293970080,"aCol":0},{"chan":2,"mCol":4294967295,)"
        R"("aCol":1075847200}]}],"Dna":[{"Name":"height","val":5500},{"Name":"headSize","val":9000}]})");
    EXPECT_EQ(AvatarDefinition::FromJSONString(json), adf);
    // The argument changes only the layout of the text, so the result must read back to the same
    // definition.
    EXPECT_EQ(AvatarDefinition::FromJSONString(adf.ToJSONString(2)), adf);

    // Absent sections are written as null and come back absent; so do missing ones.
    AvatarDefinition bare;
    bare.RaceName = "HumanMale";
    EXPECT_EQ(bare.ToJSONString(), R"({"RaceName":"HumanMale","Wardrobe":null,"Colors":null,"Dna":null})");
    // Unlike the text form, a definition without colours survives the round trip unchanged,
    // because null is read as absent and not as an empty list.
    EXPECT_EQ(AvatarDefinition::FromJSONString(bare.ToJSONString()), bare);
    EXPECT_EQ(AvatarDefinition::FromJSONString(R"({"RaceName":"HumanMale"})"), bare);

    // A missing member keeps its default, as the engine's serialiser does.
    const auto sparse = AvatarDefinition::FromJSONString(
        R"({"Colors":[{"name":"Eyes","channels":[{"chan":1}]}],"Dna":[{}]})");
    EXPECT_EQ(sparse.RaceName, "");
    EXPECT_EQ(sparse.Colors->at(0).count, 0);
    EXPECT_EQ(sparse.Colors->at(0).channels.at(0), ColorDef(1, 0, 0));
    EXPECT_EQ(sparse.Dna->at(0), DnaDef("", std::int32_t{0}));
}

// Each error must carry the path to the field with its indexes, so a fault in the second DNA entry
// is reported as Dna[1].val. The table covers numbers just past 32 bits, such as 2147483648 for a
// signed value and 4294967296 for a colour, as well as fractions, wrong types and a root that
// isn't an object.
TEST(AvatarDefinition, JsonReaderRefusesWhatItsFieldsCannotHoldNamingTheField) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"Dna":[{"Name":"height","val":2147483648}]})", "Dna[0].val"},
        {R"({"Dna":[{"Name":"height","val":-2147483649}]})", "Dna[0].val"},
        {R"({"Dna":[{"Name":"a","val":1},{"Name":"height","val":1.5}]})", "Dna[1].val"},
        {R"({"Dna":[{"Name":"height","val":1e30}]})", "Dna[0].val"},
        {R"({"Dna":[{"Name":"height","val":"12"}]})", "Dna[0].val"},
        {R"({"Dna":[{"Name":7,"val":1}]})", "Dna[0].Name"},
        {R"({"Colors":[{"name":"Skin","count":1e30}]})", "Colors[0].count"},
        {R"({"Colors":[{"name":"Skin","count":3,"channels":[{"chan":0,"mCol":4294967296}]}]})",
         "Colors[0].channels[0].mCol"},
        {R"({"Colors":[{"name":"Skin","count":3,"channels":[{"chan":0,"mCol":1,"aCol":-1}]}]})",
         "Colors[0].channels[0].aCol"},
        {R"({"Colors":[{"name":"Skin","count":3,"channels":[{"chan":2.5}]}]})", "Colors[0].channels[0].chan"},
        {R"({"Colors":[{"name":"Skin","count":3,"channels":[{"chan":-5}]}]})",
         "Colors[0].channels[0].chan must be a whole number from 0 to 15, got -5"},
        {R"({"Colors":[{"name":"Skin","count":800000001}]})",
         "Colors[0].count must be a whole number from 0 to 16"},
        {R"({"Colors":[{"name":"Skin","count":3,"channels":{}}]})", "Colors[0].channels"},
        {R"({"Colors":[5]})", "Colors[0]"},
        {R"({"Wardrobe":"ShirtA"})", "Wardrobe"},
        {R"({"Wardrobe":["ShirtA",1]})", "Wardrobe[1]"},
        {R"({"RaceName":["HumanMale"]})", "RaceName"},
        {R"([])", "definition"},
    };
    for (const Case& c : cases) {
        try {
            AvatarDefinition::FromJSONString(c.json);
            ADD_FAILURE() << c.json << " was read";
        } catch (const std::logic_error& e) { // std::invalid_argument and std::out_of_range
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.json << ": " << e.what();
        }
    }
    // Text that is cut off fails in the JSON parser itself, before there is a field to name, so
    // only the fact that it throws is checked.
    EXPECT_ANY_THROW(AvatarDefinition::FromJSONString("{\"RaceName\":"));
}
