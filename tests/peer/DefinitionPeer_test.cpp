// The binary definition against the runtime's own serialiser, both ways: what we write, the
// runtime reads to the same fields; what the runtime writes, we read to the same fields.
#include "avatar/definition/BinaryDefinition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

using namespace avatar;

namespace {

std::string show(const std::string& s) {
    if (s.empty()) return "~"; // empty texts travel as null
    std::string out = "'";
    for (char c : s)
        out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : std::string(1, c);
    return out;
}

/// The peer's dump of a definition (see DefinitionPeer.cs).
std::string dump(const AvatarDefinition& adf) {
    std::string s = "R " + show(adf.RaceName) + "\n";
    s += "W " + (adf.Wardrobe ? std::to_string(adf.Wardrobe->size()) : "~") + "\n";
    if (adf.Wardrobe)
        for (const auto& w : *adf.Wardrobe)
            s += "w " + show(w) + "\n";
    s += "C " + (adf.Colors ? std::to_string(adf.Colors->size()) : "~") + "\n";
    if (adf.Colors)
        for (const auto& c : *adf.Colors) {
            s += "c " + std::to_string(c.count) + " " + std::to_string(c.channels.size()) + " " +
                 show(c.name) + "\n";
            for (const auto& h : c.channels)
                s += "h " + std::to_string(h.chan) + " " + std::to_string(h.mCol) + " " +
                     std::to_string(h.aCol) + "\n";
        }
    s += "D " + (adf.Dna ? std::to_string(adf.Dna->size()) : "~") + "\n";
    if (adf.Dna)
        for (const auto& d : *adf.Dna)
            s += "d " + std::to_string(d.val) + " " + show(d.Name) + "\n";
    return s;
}

class Peer : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("definition-peer-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Runs the peer with `input` on its standard input; returns its standard output.
    std::string run(const std::string& args, const std::string& input = {}) {
        const auto in = dir / "stdin.txt", out = dir / "stdout.txt", err = dir / "stderr.txt";
        std::ofstream(in, std::ios::binary) << input;
        // The runtime is not ours: under the sanitizer suite it must not inherit the preloaded
        // sanitizer runtime, which would report the runtime's own allocations at its exit.
        const std::string cmd = "env -u LD_PRELOAD " + std::string(PEER_MONO) + " " + PEER_EXE + " " + args +
                                " < " + in.string() + " > " + out.string() + " 2> " + err.string();
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << read(err);
        return read(out);
    }

    static std::string read(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    std::vector<std::uint8_t> peerBytes(const std::string& dumpText) {
        run("encode " + (dir / "peer.bin").string(), dumpText);
        const std::string s = read(dir / "peer.bin");
        return {s.begin(), s.end()};
    }

    std::string peerReads(const std::vector<std::uint8_t>& bytes) {
        std::ofstream(dir / "ours.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return run("decode " + (dir / "ours.bin").string());
    }

    engine::NrbfFormatter bf;
};

struct Case {
    const char* name;
    AvatarDefinition adf;
};

std::vector<Case> cases() {
    AvatarDefinition full;
    full.RaceName = "HumanFemale";
    full.Wardrobe = std::vector<std::string>{"ShirtA", "TrousersB"};
    full.Colors.emplace();
    full.Colors->emplace_back("Skin", 3);
    full.Colors->back().SetChannels({{0, 0xFFF0C8A0u, 0}, {2, 0xFFFFFFFFu, 0x40202020u}});
    full.Colors->emplace_back("Hair", 1);
    full.Colors->back().SetChannels({{0, 0u, 0xFFFFFFFFu}});
    full.Dna = std::vector<DnaDef>{{"height", std::int32_t(5500)}, {"headSize", std::int32_t(-1000)}};

    AvatarDefinition absent; // no race, no arrays at all

    AvatarDefinition empty;
    empty.RaceName = "HumanMale";
    empty.Wardrobe.emplace();
    empty.Colors.emplace();
    empty.Colors->emplace_back("Eyes", 3); // a colour with no channels listed
    empty.Dna.emplace();

    AvatarDefinition repeated; // texts sent once and referred to after
    repeated.RaceName = "Shared";
    repeated.Wardrobe = std::vector<std::string>{"Shared", "Hat", "Hat", "Shared"};
    repeated.Dna = std::vector<DnaDef>{{"Shared", std::int32_t(1)}, {"Hat", std::int32_t(2)}};
    repeated.Colors.emplace();
    repeated.Colors->emplace_back("Hat", 2);

    AvatarDefinition longArrays;
    longArrays.RaceName = "Ünïcode race \xE2\x9C\x93";
    longArrays.Wardrobe.emplace();
    longArrays.Dna.emplace();
    longArrays.Colors.emplace();
    for (int i = 0; i < 700; ++i) {
        longArrays.Wardrobe->push_back("item" + std::to_string(i) +
                                       std::string(static_cast<size_t>(i % 200), 'x'));
        longArrays.Dna->emplace_back("dna" + std::to_string(i), std::int32_t(i * 37 - 9000));
    }
    for (int i = 0; i < 60; ++i) {
        longArrays.Colors->emplace_back("colour" + std::to_string(i), i % 4);
        for (int k = 0; k < i % 5; ++k)
            longArrays.Colors->back().channels.emplace_back(k, 0x01020304u * static_cast<unsigned>(k + i),
                                                            static_cast<std::uint32_t>(0xF0000000u + i));
    }
    return {
        {"full", full}, {"absent", absent}, {"empty", empty}, {"repeated", repeated}, {"long", longArrays}};
}

} // namespace

TEST_F(Peer, WhatWeWriteTheRuntimeReadsToTheSameFields) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(peerReads(BinaryDefinition::ToBinary(bf, c.adf)), dump(c.adf));
    }
}

TEST_F(Peer, WhatTheRuntimeWritesWeReadToTheSameFields) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto bytes = peerBytes(dump(c.adf));
        EXPECT_EQ(BinaryDefinition().FromBinary(bytes, bf), c.adf);
        // Same graph, same records: the writer numbers and orders them as the runtime does.
        EXPECT_EQ(BinaryDefinition::ToBinary(bf, c.adf), bytes);
    }
}

TEST_F(Peer, NullTextsAndListsTheDefinitionCannotHoldReadAsEmpty) {
    // Null wardrobe entries, a colour without name or channel list, a DNA value without name.
    const auto bytes = peerBytes("R 'Race\nW 4\nw ~\nw ~\nw 'Hat\nw ~\nC 1\nc 2 ~ ~\nD 1\nd 7 ~\n");
    const AvatarDefinition adf = BinaryDefinition().FromBinary(bytes, bf);
    EXPECT_EQ(adf.RaceName, "Race");
    EXPECT_EQ(adf.Wardrobe, (std::vector<std::string>{"", "", "Hat", ""}));
    ASSERT_TRUE(adf.Colors && adf.Colors->size() == 1u);
    EXPECT_EQ(adf.Colors->at(0), SharedColorDef("", 2));
    EXPECT_EQ(adf.Dna, (std::vector<DnaDef>{{"", std::int32_t(7)}}));
}
