/*
 * Packs a JSON document and a byte buffer into one binary glTF file and takes such a file apart
 * again. Both directions share the little-endian helpers and the chunk constants. Writing works
 * out the padded sizes first, because the header in front holds the total length; reading walks
 * the chunks in order and accepts the file only if the first one is a JSON object.
 */
#include "avatar/export/GlbContainer.h"

#include <cstring>
#include <stdexcept>

namespace avatar {

namespace {

constexpr std::uint32_t Magic = 0x46546C67; // "glTF"
constexpr std::uint32_t Version = 2;
constexpr std::uint32_t JsonChunk = 0x4E4F534A; // "JSON"
constexpr std::uint32_t BinChunk = 0x004E4942;  // "BIN\0"
constexpr size_t HeaderBytes = 12, ChunkHeaderBytes = 8;
/// Deeper JSON than a glTF document has is refused, so that nothing walking it runs out of stack.
constexpr int MaxJsonDepth = 128;

// Writes the low byte first whatever the machine's own byte order: 0x46546C67 goes out as 67 6C 54
// 46, the letters glTF.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller must have checked that four bytes remain from `at`. The unsigned cast keeps bytes of
// 0x80 and above from sign-extending over the higher bits.
std::uint32_t get32(std::string_view bytes, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
size_t padded(size_t n) {
    return (n + 3) & ~size_t{3};
}

} // namespace

std::string writeGlb(const engine::Json& json, const std::vector<std::uint8_t>& bin) {
    std::string text = json.dump();
    text.resize(padded(text.size()), ' ');
    const size_t binBytes = padded(bin.size());
    const size_t total =
        HeaderBytes + ChunkHeaderBytes + text.size() + (bin.empty() ? 0 : ChunkHeaderBytes + binBytes);
    // The length field has 32 bits, so a larger total would be cut short by the casts below.
    if (total > 0xFFFFFFFFu) throw std::length_error("a binary glTF file holds at most 4 GiB");
    std::string out;
    out.reserve(total);
    put32(out, Magic);
    put32(out, Version);
    put32(out, static_cast<std::uint32_t>(total));
    put32(out, static_cast<std::uint32_t>(text.size()));
    put32(out, JsonChunk);
    out += text;
    if (!bin.empty()) {
        put32(out, static_cast<std::uint32_t>(binBytes));
        put32(out, BinChunk);
        out.append(reinterpret_cast<const char*>(bin.data()), bin.size());
        out.append(binBytes - bin.size(), '\0');
    }
    return out;
}

GlbChunks readGlb(std::string_view bytes, const std::string& name) {
    auto fail = [&](const std::string& why) {
        return std::runtime_error(name + " is not a binary glTF file: " + why);
    };
    if (bytes.size() < HeaderBytes || get32(bytes, 0) != Magic) throw fail("it does not begin with \"glTF\"");
    if (get32(bytes, 4) != Version) throw fail("version " + std::to_string(get32(bytes, 4)) + ", not 2");
    const size_t length = get32(bytes, 8);
    if (length > bytes.size())
        throw fail("it says " + std::to_string(length) + " bytes but has " + std::to_string(bytes.size()));
    GlbChunks out;
    bool haveJson = false;
    for (size_t at = HeaderBytes; at < length;) {
        if (length - at < ChunkHeaderBytes) throw fail("a chunk header is cut off");
        const size_t size = get32(bytes, at), type = get32(bytes, at + 4);
        at += ChunkHeaderBytes;
        // Compared with what is left, so `at` never passes `length` and the subtractions cannot
        // wrap.
        if (size > length - at) throw fail("a chunk runs past the end of the file");
        const std::string_view body = bytes.substr(at, size);
        if (!haveJson) {
            if (type != JsonChunk) throw fail("its first chunk is not JSON");
            bool tooDeep = false;
            out.json = engine::Json::parse(
                body,
                [&](int depth, engine::Json::parse_event_t, engine::Json&) {
                    if (depth > MaxJsonDepth) tooDeep = true;
                    return !tooDeep;
                },
                false);
            // Tested first, because the callback's refusal discards values too and would otherwise
            // be reported as a missing object.
            if (tooDeep) throw fail("its JSON nests deeper than " + std::to_string(MaxJsonDepth));
            if (out.json.is_discarded() || !out.json.is_object())
                throw fail("its JSON chunk is not a JSON object");
            haveJson = true;
        } else if (type == BinChunk && out.bin.empty()) {
            // Padding is kept, so up to three zeros may follow the bytes once given to writeGlb.
            out.bin.assign(body.begin(), body.end());
        }
        at += size;
    }
    if (!haveJson) throw fail("it has no JSON chunk");
    return out;
}

} // namespace avatar
