// Write + read of one avatar definition in each form (compressed text, ASCII, JSON definition,
// packed recipe text, binary), side by side, with the bytes each takes
// (counter "bytes"), and the binary form against the runtime peer on the same bytes (target:
// ours at least 20 times faster; counter "times faster than the peer").
#include "avatar/core/PackedJson.h"
#include "avatar/core/PackedRecipeText.h"
#include "avatar/core/ZELDnaHumanoid.h"
#include "avatar/core/ZELPackedRecipeBase.h"
#include "avatar/definition/AvatarDefinition.h"
#include "avatar/definition/BinaryDefinition.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace avatar;

namespace {

/// A dressed avatar: race, six worn recipes, three colours, the 46 humanoid DNA values.
AvatarDefinition definition() {
    AvatarDefinition adf;
    adf.RaceName = "HumanFemale";
    adf.Wardrobe = std::vector<std::string>{"FemaleShirt1",    "FemaleJeans1",  "FemaleSandals1",
                                            "FemaleLongHair1", "FemaleEyelash", "FemaleLipstick"};
    // The optional list has to hold a value before the arrow may be used on it; the same goes for
    // Dna below.
    adf.Colors.emplace();
    adf.Colors->emplace_back("Skin", 3);
    // Only entries 0 and 2 are given, so each form that writes the channels also handles a list
    // with a gap.
    adf.Colors->back().SetChannels({{0, 0xFFF0C8A0u, 0}, {2, 0xFFFFFFFFu, 0x40202020u}});
    adf.Colors->emplace_back("Hair", 3);
    adf.Colors->back().SetChannels({{0, 0xFF402010u, 0}});
    adf.Colors->emplace_back("Eyes", 3);
    adf.Colors->back().SetChannels({{0, 0xFF3060A0u, 0x10101010u}});
    adf.Dna.emplace();
    const auto& names = ZELDnaHumanoid::GetNames();
    // The values climb by 0.01 per name, from 0.30 at index 0 to 0.75 at index 45, so no two are
    // alike.
    for (std::size_t i = 0; i < names.size(); ++i)
        adf.Dna->emplace_back(std::string(names[i]), 0.3f + 0.01f * static_cast<float>(i));
    return adf;
}

/// The same avatar as the packed recipe record an avatar writes.
DCSPackRecipe packedRecipe(const AvatarDefinition& adf) {
    // Dna, Colors and Wardrobe are dereferenced without a test, so the definition passed in must
    // have all three filled, as definition() does.
    DCSPackRecipe r;
    r.race = adf.RaceName;
    ZELDnaHumanoid dna;
    // Matches by name, not by position; the names come from the same class's GetNames, so the
    // lookup knows each one.
    for (const auto& d : *adf.Dna)
        dna.SetValue(ZELDnaHumanoid::IndexOf(d.Name), d.Value());
    r.dna.push_back({dna.TypeName(), dna.DNATypeHash(), *ZELPackedRecipeBase::SaveInstance(dna)});
    for (const auto& c : *adf.Colors) {
        OverlayColorData colour(c.count);
        colour.name = c.name;
        r.characterColors.emplace_back(colour);
    }
    // The slot name is made from the recipe name, "FemaleShirt1" giving "SlotFemaleShirt1", so the
    // six recipes land in six different slots.
    for (const auto& w : *adf.Wardrobe)
        r.wardrobeSet.push_back({"Slot" + w, w});
    r.raceAnimatorController = "Locomotion";
    return r;
}

// Callers encode once to get the size, and that happens before the loop starts, so it is not in
// the measured time. kIsRate makes the library divide the iteration count by the elapsed time.
template <class F> void roundTrips(benchmark::State& state, std::size_t bytes, F roundTrip) {
    for (auto _ : state)
        roundTrip();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["round trips/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Compressed(benchmark::State& state) {
    const AvatarDefinition adf = definition();
    roundTrips(state, adf.ToCompressedString("|").size(), [&] {
        // Writer and reader must be given the same separator, although one takes it as a string
        // and the other as a character.
        AvatarDefinition back = AvatarDefinition::FromCompressedString(adf.ToCompressedString("|"), '|');
        benchmark::DoNotOptimize(back);
    });
}

void BM_Ascii(benchmark::State& state) {
    const AvatarDefinition adf = definition();
    roundTrips(state, adf.ToASCIIString().size(), [&] {
        AvatarDefinition back = AvatarDefinition::FromASCIIString(adf.ToASCIIString());
        benchmark::DoNotOptimize(back);
    });
}

void BM_Json(benchmark::State& state) {
    const AvatarDefinition adf = definition();
    roundTrips(state, adf.ToJSONString().size(), [&] {
        AvatarDefinition back = AvatarDefinition::FromJSONString(adf.ToJSONString());
        benchmark::DoNotOptimize(back);
    });
}

// The record is built once, untimed. Reading has two stages, text to JSON tree and tree to record,
// and both count towards the round trip.
void BM_PackedRecipe(benchmark::State& state) {
    const DCSPackRecipe r = packedRecipe(definition());
    roundTrips(state, PackedRecipeText::ToText(r).size(), [&] {
        auto back =
            packed_json::readRecord<DCSPackRecipe>(packed_json::parse(PackedRecipeText::ToText(r)), "text");
        benchmark::DoNotOptimize(back);
    });
}

void BM_Binary(benchmark::State& state) {
    const AvatarDefinition adf = definition();
    // One const formatter serves both directions and all iterations, so its construction is not
    // timed.
    const engine::NrbfFormatter bf;
    roundTrips(state, BinaryDefinition::ToBinary(bf, adf).size(), [&] {
        AvatarDefinition back = BinaryDefinition().FromBinary(BinaryDefinition::ToBinary(bf, adf), bf);
        benchmark::DoNotOptimize(back);
    });
}

/// The peer reads and writes the same bytes in one process, timed by itself after a warm-up;
/// ours is timed the same way here.
void BM_BinaryAgainstPeer(benchmark::State& state) {
    // Both sides do this many round trips: the peer gets the number on its command line, our loop
    // uses it directly.
    const int n = 20000;
    const engine::NrbfFormatter bf;
    const auto bytes = BinaryDefinition::ToBinary(bf, definition());
    const auto file = std::filesystem::temp_directory_path() / "bench-definition.bin";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the peer opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    double peerNs = 0, oursNs = 0;
    for (auto _ : state) {
        const std::string cmd =
            std::string(PEER_MONO) + " " + PEER_EXE + " bench " + file.string() + " " + std::to_string(n);
        // pclose as the deleter closes the pipe and waits for the child on every way out, the
        // early return included.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
        // A program that cannot be started still gives a pipe, since popen starts a shell; it
        // shows up here as output without a number. Waiting for the number also keeps the peer's
        // measurement from overlapping ours.
        if (!pipe || std::fscanf(pipe.get(), "%lf", &peerNs) != 1) {
            state.SkipWithError("the peer did not run");
            return;
        }
        auto input = bytes;
        const auto start = std::chrono::steady_clock::now();
        // Each round reads the bytes the round before wrote, so no round can be skipped as unused
        // work.
        for (int i = 0; i < n; ++i)
            input = BinaryDefinition::ToBinary(bf, BinaryDefinition().FromBinary(input, bf));
        // Total nanoseconds over n: 200 ms for 20000 round trips is 10000 ns each.
        oursNs =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / n;
        benchmark::DoNotOptimize(input);
    }
    std::filesystem::remove(file);
    state.counters["peer ns per round trip"] = peerNs;
    state.counters["our ns per round trip"] = oursNs;
    // A peer at 100000 ns against ours at 5000 ns gives 20, just on the target.
    state.counters["times faster than the peer"] = peerNs / oursNs;
}

} // namespace

BENCHMARK(BM_Compressed);
BENCHMARK(BM_Ascii);
BENCHMARK(BM_Json);
BENCHMARK(BM_PackedRecipe);
BENCHMARK(BM_Binary);
// One iteration is enough because it already holds n round trips per side. The reported time
// covers both sides and the process start, so read the counters instead.
BENCHMARK(BM_BinaryAgainstPeer)->Iterations(1)->Unit(benchmark::kMillisecond);
