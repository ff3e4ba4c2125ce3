/*
 * Checks the binary form of AvatarDefinition, which travels as a graph of NRBF objects inside a
 * BinaryDefinition root. Good definitions make the full trip to bytes and back. For the failure
 * cases the tests build a valid graph, replace one part of it and feed it to the reader, either
 * directly or after writing it to bytes. A root of the wrong class raises InvalidCastException,
 * while bad members and damaged bytes raise NrbfError.
 */
#include "avatar/definition/BinaryDefinition.h"

#include <gtest/gtest.h>

using namespace avatar;
using engine::NrbfGraph;
using engine::NrbfObject;
using engine::NrbfValue;

namespace {

// Fills every section and includes a negative DNA value and a non-zero additive colour, so that
// losing a sign or a field shows up in the comparison.
AvatarDefinition sample() {
    AvatarDefinition adf;
    adf.RaceName = "HumanFemale";
    adf.Wardrobe = std::vector<std::string>{"ShirtA", "TrousersB"};
    adf.Colors.emplace();
    adf.Colors->emplace_back("Skin", 3);
    adf.Colors->back().SetChannels({{0, 0xFFF0C8A0u, 0}, {2, 0xFFFFFFFFu, 0x40202020u}});
    adf.Dna = std::vector<DnaDef>{{"height", 0.55f}, {"headSize", -0.1f}};
    return adf;
}

AvatarDefinition read(const std::vector<std::uint8_t>& bytes) {
    return BinaryDefinition().FromBinary(bytes, engine::NrbfFormatter());
}

} // namespace

// Presence is part of what must survive: an absent colour list stays absent and an empty one stays
// present, which the plain text form does not preserve.
TEST(BinaryDefinition, RoundTripKeepsEveryFieldAndAbsentArraysStayAbsent) {
    engine::NrbfFormatter bf;
    const AvatarDefinition full = sample();
    EXPECT_EQ(read(BinaryDefinition::ToBinary(bf, full)), full);

    AvatarDefinition bare;
    bare.RaceName = "HumanMale";
    const AvatarDefinition back = read(BinaryDefinition::ToBinary(bf, bare));
    EXPECT_EQ(back.RaceName, "HumanMale");
    EXPECT_FALSE(back.Wardrobe);
    EXPECT_FALSE(back.Colors);
    EXPECT_FALSE(back.Dna);

    AvatarDefinition empty = bare;
    empty.Colors.emplace();
    const AvatarDefinition emptyBack = read(BinaryDefinition::ToBinary(bf, empty));
    ASSERT_TRUE(emptyBack.Colors);
    EXPECT_TRUE(emptyBack.Colors->empty()) << "an empty colour list stays present";
}

TEST(BinaryDefinition, RootOfAnotherClassIsAnInvalidCast) {
    NrbfGraph g = BinaryDefinition::ToGraph(sample());
    // The class description is copied before it is renamed, and keep hands the copy to the graph,
    // so the original description stays as it was.
    auto other = std::make_shared<engine::NrbfClassInfo>(*g.at(g.root).classInfo);
    other->name = "CrowdDefinition";
    NrbfObject root = g.at(g.root);
    root.classInfo = g.keep(other);
    // The root's values are copied into their own vector before add runs, and the graph is then
    // pointed at the new object.
    g.root = g.add(std::move(root), std::vector<NrbfValue>(g.values(g.root).begin(), g.values(g.root).end()));
    const auto bytes = engine::NrbfWriter::Write(g);
    try {
        read(bytes);
        FAIL() << "no error";
    } catch (const InvalidCastException& e) {
        EXPECT_STREQ(e.what(), "Unable to cast object of type 'CrowdDefinition' to type 'BinaryDefinition'.");
    }

    // A root that is a plain string has no class at all and must fail with the same exception.
    NrbfGraph text;
    text.root = text.addString("AA*|R:HumanFemale|");
    EXPECT_THROW(read(engine::NrbfWriter::Write(text)), InvalidCastException);
}

TEST(BinaryDefinition, MembersOfTheWrongTypeOrMissingAreRefused) {
    // Returns a sample graph with one member of the definition replaced. It adds a changed copy of
    // the definition and then a new root that refers to it. A member name that matches nothing
    // would leave the values unchanged, and the expected throw would not come.
    auto swap = [](const char* member, NrbfValue value) {
        NrbfGraph g = BinaryDefinition::ToGraph(sample());
        // The root holds a single value, a reference to the definition object.
        const std::int32_t adfId = g.values(g.root)[0].ref;
        const NrbfObject& adf = g.at(adfId);
        auto values = std::vector<NrbfValue>(g.values(adf).begin(), g.values(adf).end());
        const auto& ms = adf.classInfo->members;
        for (std::size_t i = 0; i < ms.size(); ++i)
            if (ms[i].name == member) values[i] = value;
        const std::int32_t changed = g.add(NrbfObject(adf), values);
        g.root = g.add(NrbfObject(g.at(g.root)), {NrbfValue::Ref(changed)});
        return g;
    };
    NrbfGraph g = swap("Wardrobe", NrbfValue::Ref(1)); // the first object: a text, not an array
    EXPECT_THROW(BinaryDefinition::FromGraph(g), engine::NrbfError);
    NrbfGraph race = swap("RaceName", NrbfValue::Int32(4));
    EXPECT_THROW(BinaryDefinition::FromGraph(race), engine::NrbfError);

    // A graph of the wrong shape read from bytes fails the same way.
    EXPECT_THROW(read(engine::NrbfWriter::Write(race)), engine::NrbfError);
}

// Cuts a valid stream to nothing, to 5 bytes, to half and to one byte short. The last case matters
// most: the reader must insist on the end of the stream even when the data before it is whole.
TEST(BinaryDefinition, BadBytesAreRefused) {
    const auto bytes = BinaryDefinition::ToBinary(engine::NrbfFormatter(), sample());
    for (std::size_t n : {std::size_t(0), std::size_t(5), bytes.size() / 2, bytes.size() - 1}) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(read(cut), engine::NrbfError) << n;
    }
}
