/*
 * Checks the NRBF reader and writer from both ends. Graphs built in memory are written, read back
 * and compared, while malformed streams are assembled byte by byte and must be refused with a
 * specific message. The builders nodeClass, nodeValues and addNode produce nodes of one class, and
 * sample joins some of them into the graph that the round-trip and truncation tests share.
 * Children are added before their parents, because a reference needs the id that adding the child
 * returned. Refusals go through readError, which turns an NrbfError into text that can be
 * searched.
 */
#include "engine/serial/NrbfFormatter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {

// The member order here is a contract with nodeValues, which fills the slots by position. Adding
// or moving a member means changing both, and also the test that overwrites values[1] as the
// double.
NrbfClassInfoPtr nodeClass() {
    auto info = std::make_shared<NrbfClassInfo>();
    info->name = "Node";
    info->library = "Tests";
    info->members = {{"label", NrbfType::String()},
                     {"weight", NrbfType::Primitive(NrbfPrimitive::Double)},
                     {"small", NrbfType::Primitive(NrbfPrimitive::Int16)},
                     {"flag", NrbfType::Primitive(NrbfPrimitive::Boolean)},
                     {"next", NrbfType::Class("Node", "Tests")}};
    return info;
}

std::vector<NrbfValue> nodeValues(NrbfValue label, double weight, NrbfValue next) {
    // A primitive is held as raw 64 bits, so the double's bit pattern is copied instead of its
    // value being converted. The -5 further down becomes a sign-extended 64-bit pattern, and the
    // round trip compares those bits, so the reader has to restore the sign extension of an Int16
    // as well.
    std::uint64_t bits;
    std::memcpy(&bits, &weight, sizeof bits);
    return {label, NrbfValue::Primitive(NrbfPrimitive::Double, bits),
            NrbfValue::Primitive(NrbfPrimitive::Int16, static_cast<std::uint64_t>(-5)),
            NrbfValue::Primitive(NrbfPrimitive::Boolean, 1), next};
}

std::int32_t addNode(NrbfGraph& g, NrbfValue label, double weight, NrbfValue next, bool valueType = false) {
    // One metadata object serves all nodes made here, and the writer test relies on that when it
    // expects the member names to be sent once. The graph gets just a raw pointer, which stays
    // valid because the static shared_ptr lives until the program ends.
    static const NrbfClassInfoPtr info = nodeClass();
    NrbfObject o;
    o.kind = NrbfObject::Kind::Class;
    o.classInfo = info.get();
    o.valueType = valueType;
    return g.add(std::move(o), nodeValues(label, weight, next));
}

/// A graph of most record kinds: a root node with an array of strings (a repeated text and null
/// runs of every length class), an inline value-type node, and a referenced node that reuses
/// the class metadata.
NrbfGraph sample() {
    NrbfGraph g;
    // The null runs are 1, 3 and 300 long, and 300 does not fit a one-byte count. With the three
    // strings the array holds 307 values.
    std::vector<NrbfValue> texts{NrbfValue::Ref(g.addString("same")), NrbfValue::Null(),
                                 NrbfValue::Ref(g.addString("same"))};
    texts.insert(texts.end(), 3, NrbfValue::Null());
    texts.push_back(NrbfValue::Ref(g.addString("other")));
    texts.insert(texts.end(), 300, NrbfValue::Null());
    std::vector<NrbfValue> numbers;
    for (int i = -2; i < 3; ++i)
        numbers.push_back(NrbfValue::Int32(i * 1000000));
    NrbfObject stringArray, intArray;
    stringArray.kind = intArray.kind = NrbfObject::Kind::Array;
    stringArray.elementType = g.keep(NrbfType::String());
    intArray.elementType = g.keep(NrbfType::Primitive(NrbfPrimitive::Int32));
    const std::int32_t textsId = g.add(std::move(stringArray), texts);
    const std::int32_t numbersId = g.add(std::move(intArray), numbers);
    const std::int32_t tail = addNode(g, NrbfValue::Ref(numbersId), -1.5, NrbfValue::Null());
    const std::int32_t inlineNode =
        addNode(g, NrbfValue::Ref(g.addString("same")), 2.0, NrbfValue::Ref(tail), true);
    g.root = addNode(g, NrbfValue::Ref(textsId), 0.25, NrbfValue::Ref(inlineNode));
    return g;
}

// Walks both graphs in step and follows references instead of comparing ids, so two graphs may
// number their objects differently and still match. It keeps no record of visited objects and
// recurses per reference, so it must be given graphs without cycles and without very long chains.
void expectSameGraph(const NrbfGraph& a, std::int32_t ra, const NrbfGraph& b, std::int32_t rb) {
    const NrbfObject& x = a.at(ra);
    const NrbfObject& y = b.at(rb);
    // ASSERT leaves the current call, which protects what follows: classInfo is read just for
    // classes, and the loop below indexes both value lists by the size of the first.
    ASSERT_EQ(x.kind, y.kind);
    EXPECT_EQ(a.text(x), b.text(y));
    if (x.kind == NrbfObject::Kind::Class) {
        EXPECT_EQ(x.classInfo->name, y.classInfo->name);
        EXPECT_EQ(x.classInfo->library, y.classInfo->library);
        EXPECT_EQ(x.valueType, y.valueType);
    }
    const auto xs = a.values(x), ys = b.values(y);
    ASSERT_EQ(xs.size(), ys.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const NrbfValue &v = xs[i], &w = ys[i];
        ASSERT_EQ(v.kind, w.kind) << i;
        if (v.kind == NrbfValue::Kind::Reference)
            expectSameGraph(a, v.ref, b, w.ref);
        else
            EXPECT_EQ(v.bits, w.bits) << i;
    }
}

/// Bytes of a hand-made stream.
struct Bytes {
    // The methods append to this buffer and return the builder, so a whole stream can be written
    // as one chained expression that ends in .b.
    std::vector<std::uint8_t> b;
    Bytes& u8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Bytes& i32(std::int32_t v) {
        // Bytes go out lowest first, so 42 becomes 2A 00 00 00. The cast to unsigned comes before
        // the shift so that -1 yields four FF bytes without depending on how signed values shift.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& text(const std::string& s) {
        // The length is written as a single byte, but the format stores lengths in groups of seven
        // bits with a continuation flag. This helper therefore suits texts of up to 127 bytes;
        // longer lengths are spelled out by hand in the cases below.
        u8(static_cast<int>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Record kind 0, the root id, a header id of -1, then major version 1 and minor version 0.
    // Most cases keep the default root 1 and so give their first object that id.
    Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    /// A class "C" of library 2 with one object member "m" (defines library 2 first).
    Bytes& classC(std::int32_t id) {
        // Stops right after the metadata, so the caller must append the record for the value of
        // "m", such as u8(10) for null or u8(9) with an id for a reference.
        return u8(12).i32(2).text("L").u8(5).i32(id).text("C").i32(1).text("m").u8(2).i32(2);
    }
};

// Catches NrbfError alone: any other exception type escapes and fails the calling test, so
// malformed input has to be reported through that one type.
std::string readError(const std::vector<std::uint8_t>& bytes, NrbfReader::Limits limits = {}) {
    try {
        NrbfReader::Read(bytes, limits);
    } catch (const NrbfError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(Nrbf, WrittenGraphReadsBackWhole) {
    const NrbfGraph g = sample();
    const auto bytes = NrbfWriter::Write(g);
    const NrbfGraph back = NrbfReader::Read(bytes);
    expectSameGraph(g, g.root, back, back.root);
    // The repeated text is one object, and the class metadata is sent once.
    const std::string s(bytes.begin(), bytes.end());
    // The first and last positions agree when a text occurs once. That it occurs at all follows
    // from the graph comparison above.
    EXPECT_EQ(s.find("same"), s.rfind("same"));
    EXPECT_EQ(s.find("weight"), s.rfind("weight"));
    EXPECT_EQ(NrbfWriter::Write(back), bytes) << "reading and writing again gives the same bytes";
}

TEST(Nrbf, EveryTruncationIsRefused) {
    const auto bytes = NrbfWriter::Write(sample());
    // Starts at the empty stream and ends one byte short of the whole.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_NE(readError(cut), "no error") << "cut at " << n;
    }
}

TEST(Nrbf, MalformedStreamsAreRefusedWithAClearError) {
    struct Bad {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // Each stream is valid up to the fault it is named after, so the expected message can come
    // from just that fault. In "cycle", object 1 refers to 3, and object 3 reuses the metadata of
    // 1 and refers back to 1. In "huge text", FF FF FF FF 07 holds four groups of seven set bits
    // plus 7 shifted by 28, which makes 2147483647. In "huge null run" the run fits the declared
    // array exactly, so the limit on values has to stop it.
    const Bad cases[] = {
        {"not a header", Bytes().u8(11).b, "does not start with a header"},
        {"wrong version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).u8(11).b,
         "unsupported format version 2.0"},
        {"unknown record", Bytes().header().u8(0x63).b, "unknown record kind 99"},
        {"reference to nowhere", Bytes().header().classC(1).u8(9).i32(42).u8(11).b,
         "a reference to object 42, which the stream does not hold"},
        {"root missing", Bytes().header(7).classC(1).u8(10).u8(11).b,
         "the root is object 7, which the stream does not hold"},
        {"cycle", Bytes().header().classC(1).u8(9).i32(3).u8(1).i32(3).i32(1).u8(9).i32(1).u8(11).b, "cycle"},
        {"self reference", Bytes().header().classC(1).u8(9).i32(1).u8(11).b, "cycle"},
        {"id used twice", Bytes().header().classC(1).u8(10).u8(6).i32(1).text("x").u8(11).b,
         "object id 1 is used twice"},
        {"undefined library", Bytes().header().u8(5).i32(1).text("C").i32(0).i32(9).u8(11).b,
         "library 9 has not been defined"},
        {"unknown metadata", Bytes().header().u8(1).i32(1).i32(5).u8(11).b,
         "metadata of object 5 has not been sent"},
        {"huge member count",
         Bytes().header().u8(12).i32(2).text("L").u8(5).i32(1).text("C").i32(0x7FFFFFFF).b,
         "member count 2147483647 is more than"},
        {"negative array length", Bytes().header().u8(17).i32(1).i32(-1).b, "negative array length -1"},
        {"huge primitive array", Bytes().header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8).b,
         "array length 2147483647 is more than the bytes left"},
        {"huge string array", Bytes().header().u8(17).i32(1).i32(0x7FFFFFFF).u8(10).b, "ends early"},
        {"huge null run", Bytes().header().u8(17).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).u8(11).b,
         "more than 4194304 values"},
        {"null run overruns", Bytes().header().u8(17).i32(1).i32(2).u8(13).u8(3).u8(11).b,
         "a run of 3 nulls overruns an array of 2"},
        {"huge text", Bytes().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07).b,
         "ends early"},
        {"text length too long",
         Bytes().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(1).b,
         "more than 5 bytes"},
        {"no message end", Bytes().header().u8(6).i32(1).text("x").b, "ends early"},
        {"null as a top-level record", Bytes().header().u8(10).u8(11).b, "cannot stand alone"},
        {"null run as a member", Bytes().header().classC(1).u8(13).u8(2).u8(11).b,
         "run of nulls stands for a class member"},
        {"rank 2 array", Bytes().header().u8(7).i32(1).u8(2).i32(2).i32(1).i32(1).u8(1).u8(11).b, "rank 2"},
        {"decimal primitive", Bytes().header().u8(15).i32(1).i32(1).u8(5).b, "unsupported primitive type 5"},
        {"unknown member type", Bytes().header().u8(4).i32(1).text("C").i32(1).text("m").u8(9).b,
         "unknown member type 9"},
    };
    // The expected text is a fragment, so messages may carry more detail around it.
    for (const auto& c : cases)
        EXPECT_NE(readError(c.bytes).find(c.error), std::string::npos)
            << c.what << ": " << readError(c.bytes);
}

TEST(Nrbf, DeepNestingAndLongChainsAreHandledWithoutExhaustingTheStack) {
    // Value types nested in one another past the limit are refused ...
    NrbfGraph deep;
    NrbfValue next = NrbfValue::Null();
    for (int i = 0; i < 100; ++i)
        next = NrbfValue::Ref(addNode(deep, NrbfValue::Null(), i, next, true));
    deep.root = addNode(deep, NrbfValue::Null(), 0, next);
    // Write runs before readError is entered, so the writer must accept this depth; the refusal
    // comes from the reader.
    EXPECT_NE(readError(NrbfWriter::Write(deep)).find("nested deeper than 64"), std::string::npos);

    // ... while a long chain of references reads, and the cycle check walks it iteratively.
    NrbfGraph chain;
    next = NrbfValue::Null();
    for (int i = 0; i < 200000; ++i)
        next = NrbfValue::Ref(addNode(chain, NrbfValue::Null(), i, next));
    // Each node points to the one added before it, so the last one heads the chain. Labels are
    // null, which leaves the nodes as the sole objects and makes the expected size exactly 200000.
    // The chain is not passed to expectSameGraph, which would recurse once per link.
    chain.root = next.ref;
    EXPECT_EQ(NrbfReader::Read(NrbfWriter::Write(chain)).size(), 200000u);
}

TEST(Nrbf, WriterRefusesGraphsThatDoNotFitTheirTypes) {
    NrbfGraph g;
    NrbfObject o;
    o.kind = NrbfObject::Kind::Class;
    // nodeClass returns a fresh shared_ptr here, so the graph is asked to keep it; a bare get()
    // would dangle after this statement.
    o.classInfo = g.keep(nodeClass());
    auto values = nodeValues(NrbfValue::Null(), 1, NrbfValue::Null());
    values[1] = NrbfValue::Int32(3); // declared a double
    g.root = g.add(std::move(o), values);
    // Adding the mismatched value raised nothing: types and references are checked when the graph
    // is written.
    EXPECT_THROW(NrbfWriter::Write(g), NrbfError);
    NrbfGraph dangling;
    dangling.root = addNode(dangling, NrbfValue::Ref(99), 1, NrbfValue::Null());
    EXPECT_THROW(NrbfWriter::Write(dangling), NrbfError);
}
