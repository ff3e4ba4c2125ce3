/*
 * Converts an avatar definition (race, wardrobe, colours, DNA) to and from a compact text, an
 * ASCII byte form of that text, and JSON, and fills its colours and DNA from given values. The
 * compact and JSON readers build a new definition, check the range of its numbers and end in
 * Validate, so a bad value throws instead of giving a half-read result. The ASCII pair wraps the
 * compact pair with a newline as separator. Wardrobe, Colors and Dna are optional, and absent is
 * not the same as empty: the compact writer leaves an absent one out, the JSON writer puts null.
 */
#include "avatar/definition/AvatarDefinition.h"

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace avatar {

namespace {

/// Calls fn for every non-empty piece of s between separators.
template <class F> void forEachPiece(std::string_view s, char sep, F&& fn) {
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        // With no separator left the piece runs to the end, and start then becomes size + 1, which
        // ends the loop. For "a,,b" fn gets "a" and "b"; since empty pieces are dropped, a
        // trailing separator does no harm.
        if (end == std::string_view::npos) end = s.size();
        if (end > start) fn(s.substr(start, end - start));
        start = end + 1;
    }
}

/// The first N non-empty pieces of s into out; returns how many pieces there are in all.
/// (The reader runs often, so it splits into views on the stack, not into lists.)
template <size_t N> size_t splitInto(std::string_view s, char sep, std::array<std::string_view, N>& out) {
    size_t count = 0;
    forEachPiece(s, sep, [&](std::string_view piece) {
        // Counting goes on past N, so a caller can tell too many pieces from exactly N: four
        // pieces offered to an array of three fill it and return 4. Entries beyond the count are
        // not written, so test the result before reading them.
        if (count < N) out[count] = piece;
        ++count;
    });
    return count;
}

bool isBlank(char c) {
    // The cast matters: isspace is undefined for negative values, which a plain char holds for
    // non-ASCII bytes where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

/// Decimal 32-bit signed integer, blanks allowed around it, an optional sign; `what` names the
/// field in errors.
std::int32_t parseDecimal(std::string_view text, const std::string& what) {
    std::string_view s = trim(text);
    // from_chars takes a leading minus but not a plus, so the plus is dropped here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Parsed in 64 bits so that a value such as 3000000000 is read whole and then reported as too
    // large for 32 bits, not as malformed. Digits that overflow even 64 bits are still consumed by
    // from_chars, so they pass the malformed test and reach the overflow error too.
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size())
        throw std::invalid_argument(what + " is not a decimal number: '" + std::string(text) + "'");
    if (ec == std::errc::result_out_of_range || v < INT32_MIN || v > INT32_MAX)
        throw std::overflow_error(what + " does not fit 32 bits: '" + std::string(text) + "'");
    return static_cast<std::int32_t>(v);
}

/// Hexadecimal 32-bit pattern, blanks allowed around it, no sign or prefix.
std::uint32_t parseHex(std::string_view text, const std::string& what) {
    const std::string_view s = trim(text);
    std::uint64_t v = 0;
    bool any = false;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument(what + " is not a hexadecimal number: '" + std::string(text) + "'");
        v = v * 16 + static_cast<std::uint64_t>(std::isdigit(static_cast<unsigned char>(c))
                                                    ? c - '0'
                                                    : (std::toupper(c) - 'A' + 10));
        // Tested after every digit, so v is at most 32 bits wide before the next multiplication
        // and cannot wrap, however long the text is. "1A" gives 1, then 1 * 16 + 10 = 26;
        // "100000000" throws at its ninth digit.
        if (v > UINT32_MAX)
            throw std::overflow_error(what + " does not fit 32 bits: '" + std::string(text) + "'");
        any = true;
    }
    if (!any) throw std::invalid_argument(what + " is not a hexadecimal number: '" + std::string(text) + "'");
    return static_cast<std::uint32_t>(v);
}

/// Appends upper-case hexadecimal without leading zeros.
void appendHex(std::string& out, std::uint32_t v) {
    char buf[8];
    int n = 0;
    // Digits come out lowest first and are then copied in reverse: 0x1A3 is stored as 3, A, 1 and
    // appended as "1A3". Testing v at the end makes zero yield "0" instead of nothing, and 32 bits
    // fill at most the eight places of buf.
    do {
        buf[n++] = "0123456789ABCDEF"[v & 0xF];
        v >>= 4;
    } while (v);
    while (n)
        out += buf[--n];
}

void appendDecimal(std::string& out, std::int32_t v) {
    // The longest value, -2147483648, takes 11 characters. to_chars adds no terminator, hence the
    // append by range.
    char buf[12];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

std::uint32_t pack(engine::Color c) {
    return ColorDef::ToUInt(engine::toColor32(c));
}

using engine::Json;

[[noreturn]] void wrongType(const std::string& what, const char* expected, const Json& j) {
    // A preview, not the value: a message must not grow with the data or recurse into its nesting.
    throw std::invalid_argument(what + " must be " + expected + ", got " + engine::jsonPreview(j));
}

/// Member `key` of object `j`, or null when it is missing.
const Json& member(const Json& j, const char* key) {
    // Static because the function returns a reference, which must outlive the call. A missing key
    // and an explicit null therefore look the same to callers, and the readers below treat both as
    // "not given".
    static const Json missing;
    const auto it = j.find(key);
    return it == j.end() ? missing : *it;
}

std::string text(const Json& j, const std::string& what) {
    if (j.is_null()) return {};
    if (!j.is_string()) wrongType(what, "a text", j);
    return j.get<std::string>();
}

/// A whole number of type Int; a missing member reads as 0.
template <typename Int> Int number(const Json& j, const std::string& what) {
    return j.is_null() ? Int{0} : engine::jsonInt<Int>(j, what);
}

/// A whole number in [lo, hi]; a missing member reads as 0.
std::int32_t number(const Json& j, const std::string& what, std::int32_t lo, std::int32_t hi) {
    return j.is_null() ? 0 : static_cast<std::int32_t>(engine::jsonInteger(j, what, lo, hi));
}

/// Calls fn(element, "what[i]") for every element of the array `j`; null is no array at all.
template <class F> bool forEachElement(const Json& j, const std::string& what, F&& fn) {
    // The result separates absent from empty: null gives false, while an empty array gives true
    // without calling fn. Callers use it to decide whether to set an optional list.
    if (j.is_null()) return false;
    if (!j.is_array()) wrongType(what, "an array", j);
    for (size_t i = 0; i < j.size(); ++i)
        fn(j[i], what + "[" + std::to_string(i) + "]");
    return true;
}

void requireObject(const Json& j, const std::string& what) {
    if (!j.is_object()) wrongType(what, "an object", j);
}

} // namespace

void AvatarDefinition::Validate() const {
    constexpr std::int32_t Max = SharedColorDef::MaxChannels;
    for (const SharedColorDef& c : Colors.value_or(std::vector<SharedColorDef>{})) {
        if (c.count < 0 || c.count > Max)
            throw std::out_of_range("colour '" + c.name + "': channel count " + std::to_string(c.count) +
                                    " is outside 0.." + std::to_string(Max));
        // A channel index is held against the overall maximum, not against the colour's own count,
        // because the channel list is sparse and carries its own indices.
        for (const ColorDef& ch : c.channels)
            if (ch.chan < 0 || ch.chan >= Max)
                throw std::out_of_range("colour '" + c.name + "': channel " + std::to_string(ch.chan) +
                                        " is outside 0.." + std::to_string(Max - 1));
    }
}

void AvatarDefinition::SetColors(const std::vector<OverlayColorData>& CurrentColors) {
    std::vector<SharedColorDef> out;
    for (const OverlayColorData& color : CurrentColors) {
        SharedColorDef def(color.name, color.channelCount());
        std::vector<ColorDef> channels;
        for (int c = 0; c < color.channelCount(); ++c) {
            // Channels at their default are left out, and the rest keep their index: a
            // three-channel colour changed in channels 0 and 2 is stored with count 3 and two
            // entries. A colour with nothing but defaults is dropped below, so its name does not
            // appear in the result.
            if (color.isDefault(c)) continue;
            const auto i = static_cast<size_t>(c);
            channels.emplace_back(c, pack(color.channelMask[i]), pack(color.channelAdditiveMask[i]));
        }
        if (channels.empty()) continue;
        def.SetChannels(std::move(channels));
        out.push_back(std::move(def));
    }
    Colors = std::move(out);
}

void AvatarDefinition::SetDefaultColors(const std::vector<std::string>& colorNames,
                                        const std::vector<std::uint32_t>& colors, engine::Log& log) {
    // On a length mismatch the error is logged and the current Colors stay as they were. The
    // colours given here are already packed, so they bypass pack.
    if (colorNames.size() != colors.size()) {
        log.error("Color lengths must match");
        return;
    }
    std::vector<SharedColorDef> out;
    for (size_t i = 0; i < colors.size(); ++i) {
        SharedColorDef def(colorNames[i], 1);
        def.SetChannels({ColorDef(1, colors[i], 0)});
        out.push_back(std::move(def));
    }
    Colors = std::move(out);
}

void AvatarDefinition::SetDNA(const ZELPredefinedDNA& dna) {
    SetDNA(dna.PreloadValues);
}

void AvatarDefinition::SetDNA(const std::vector<DnaValue>& dna) {
    std::vector<DnaDef> out;
    for (const DnaValue& v : dna)
        out.emplace_back(v.Name, v.Value);
    // Replaces the former values as a whole; an empty input leaves a present but empty list, not
    // an absent one.
    Dna = std::move(out);
}

void AvatarDefinition::SetDNA(const std::vector<std::string>& names, const std::vector<float>& values,
                              engine::Log& log) {
    // As with the colours, a mismatch is logged and the current Dna is kept.
    if (names.size() != values.size()) {
        log.error("SetDNA: length of names and values must match.");
        return;
    }
    std::vector<DnaDef> out;
    for (size_t i = 0; i < names.size(); ++i)
        out.emplace_back(names[i], values[i]);
    Dna = std::move(out);
}

std::string AvatarDefinition::ToCompressedString(std::string_view S) const {
    std::string out;
    out.reserve(128);
    // The result looks like this with a newline as S, one entry per line: "AA*", "R:Human",
    // "W:Hat,Shoes,", "C:Skin,3=0,FF8000;2,FF,1;", "D:height=80;". Names are written without
    // escaping, so they must not contain S or the marks used inside their entry.
    out += "AA*";
    out += S;
    out += "R:";
    out += RaceName;
    out += S;
    if (Wardrobe) {
        out += "W:";
        for (const auto& w : *Wardrobe)
            out += w + ",";
        out += S;
    }
    if (Colors) {
        for (const SharedColorDef& c : *Colors) {
            out += "C:";
            out += c.name;
            out += ',';
            appendDecimal(out, c.count);
            out += '=';
            for (const ColorDef& ch : c.channels) {
                appendDecimal(out, ch.chan);
                out += ',';
                appendHex(out, ch.mCol);
                // An additive part of zero is left out to save space; the reader takes a channel
                // with two pieces as having aCol 0.
                if (ch.aCol != 0) {
                    out += ',';
                    appendHex(out, ch.aCol);
                }
                out += ";";
            }
            out += S;
        }
    }
    if (Dna) {
        out += "D:";
        for (const DnaDef& d : *Dna) {
            out += d.Name;
            out += '=';
            // Written as the unsigned bit pattern, since the hexadecimal form has no sign: -1
            // becomes FFFFFFFF, and the reader casts it back to -1.
            appendHex(out, static_cast<std::uint32_t>(d.val));
            out += ';';
        }
        out += S;
    }
    return out;
}

AvatarDefinition AvatarDefinition::FromCompressedString(std::string_view compressed, char seperator) {
    AvatarDefinition adf;
    std::optional<std::string> race;
    std::vector<SharedColorDef> colors;
    forEachPiece(compressed, seperator, [&](std::string_view entry) {
        const char section = entry[0];
        // Entries with another first letter are skipped before any further check, which is also
        // how the leading "AA*" is passed over.
        if (section != 'R' && section != 'W' && section != 'C' && section != 'D') return;
        if (entry.size() < 2)
            throw std::out_of_range("definition entry '" + std::string(entry) + "' has no content");
        // Drops the letter and the character after it, whatever that is. Trimming also removes the
        // carriage return left when text with CRLF line ends is split at newlines.
        const std::string_view content = trim(entry.substr(2));
        if (section == 'R') {
            race = std::string(content);
        } else if (section == 'W') {
            // An entry "W:" with no names still sets Wardrobe, to an empty list, matching what the
            // writer puts out for one. If the entry occurs again, the last one wins; colour
            // entries add up instead.
            std::vector<std::string> names;
            forEachPiece(content, ',', [&](std::string_view n) { names.emplace_back(n); });
            adf.Wardrobe = std::move(names);
        } else if (section == 'C') {
            std::array<std::string_view, 2> parts, head;
            // "Skin,3=0,FF8000;2,FF,1" splits into "Skin,3" and "0,FF8000;2,FF,1", giving count 3
            // and channels (0, FF8000, 0) and (2, FF, 1). An entry lacking the name, the count or
            // any text after '=' is skipped without an error, whereas a malformed number throws.
            if (splitInto(content, '=', parts) < 2) return;
            if (splitInto(parts[0], ',', head) < 2) return;
            const std::string of = "colour '" + std::string(head[0]) + "' ";
            SharedColorDef color(std::string(head[0]), parseDecimal(head[1], of + "count"));
            std::vector<ColorDef> channels;
            forEachPiece(parts[1], ';', [&](std::string_view piece) {
                std::array<std::string_view, 3> v;
                const size_t n = splitInto(piece, ',', v);
                // Just two or three pieces make a channel; with any other number the piece is
                // ignored.
                if (n == 3)
                    channels.emplace_back(parseDecimal(v[0], of + "chan"), parseHex(v[1], of + "mCol"),
                                          parseHex(v[2], of + "aCol"));
                else if (n == 2)
                    channels.emplace_back(parseDecimal(v[0], of + "chan"), parseHex(v[1], of + "mCol"), 0u);
            });
            color.SetChannels(std::move(channels));
            colors.push_back(std::move(color));
        } else {
            bool anyPiece = false;
            std::vector<DnaDef> dna;
            forEachPiece(content, ';', [&](std::string_view piece) {
                anyPiece = true;
                std::array<std::string_view, 2> v;
                if (splitInto(piece, '=', v) >= 2)
                    dna.emplace_back(std::string(v[0]), static_cast<std::int32_t>(parseHex(
                                                            v[1], "DNA '" + std::string(v[0]) + "' val")));
            });
            // Dna is set once the entry holds some piece, even one without a value; a bare "D:"
            // leaves it as it was.
            if (anyPiece) adf.Dna = std::move(dna);
        }
    });
    if (race) adf.RaceName = *race;
    // Unlike Wardrobe and Dna, Colors is set even when the text had no colour entry, so it is then
    // empty rather than absent.
    adf.Colors = std::move(colors);
    adf.Validate();
    return adf;
}

std::vector<std::uint8_t> AvatarDefinition::ToASCIIString() const {
    const std::string text = ToCompressedString("\n");
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            continue;
        }
        // One '?' per non-ASCII character: skip the continuation bytes of its UTF-8 form.
        out.push_back('?');
        while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
            ++i;
    }
    return out;
}

AvatarDefinition AvatarDefinition::FromASCIIString(const std::vector<std::uint8_t>& asciiString) {
    std::string text;
    text.reserve(asciiString.size());
    // Works byte by byte, so a two-byte UTF-8 character arriving here becomes two question marks,
    // where ToASCIIString would write one.
    for (std::uint8_t b : asciiString)
        text.push_back(b < 0x80 ? static_cast<char>(b) : '?');
    return FromCompressedString(text, '\n');
}

std::string AvatarDefinition::ToJSONString(int indent) const {
    using Ordered = nlohmann::ordered_json;
    Ordered j = {{"RaceName", RaceName}};
    // Null stands for an absent list and [] for an empty one; FromJSONString keeps the two apart.
    // The ordered type keeps the keys in the order they are added here.
    j["Wardrobe"] = Wardrobe ? Ordered(*Wardrobe) : Ordered(nullptr);
    j["Colors"] = nullptr;
    if (Colors) {
        j["Colors"] = Ordered::array();
        for (const SharedColorDef& c : *Colors) {
            Ordered channels = Ordered::array();
            for (const ColorDef& ch : c.channels)
                channels.push_back({{"chan", ch.chan}, {"mCol", ch.mCol}, {"aCol", ch.aCol}});
            j["Colors"].push_back({{"name", c.name}, {"count", c.count}, {"channels", std::move(channels)}});
        }
    }
    j["Dna"] = nullptr;
    if (Dna) {
        j["Dna"] = Ordered::array();
        for (const DnaDef& d : *Dna)
            j["Dna"].push_back({{"Name", d.Name}, {"val", d.val}});
    }
    // A negative indent gives a single line. dump throws if a name is not valid UTF-8.
    return j.dump(indent);
}

AvatarDefinition AvatarDefinition::FromJSONString(std::string_view json) {
    const Json j = Json::parse(json);
    requireObject(j, "the definition");
    AvatarDefinition adf;
    adf.RaceName = text(member(j, "RaceName"), "RaceName");
    // Each list is gathered in a local and moved into its optional only if the member was there,
    // so a missing or null member leaves the optional as constructed.
    std::vector<std::string> wardrobe;
    if (forEachElement(member(j, "Wardrobe"), "Wardrobe",
                       [&](const Json& w, const std::string& what) { wardrobe.push_back(text(w, what)); }))
        adf.Wardrobe = std::move(wardrobe);
    std::vector<SharedColorDef> colors;
    if (forEachElement(member(j, "Colors"), "Colors", [&](const Json& c, const std::string& what) {
            requireObject(c, what);
            SharedColorDef def(text(member(c, "name"), what + ".name"),
                               number(member(c, "count"), what + ".count", 0, SharedColorDef::MaxChannels));
            forEachElement(
                member(c, "channels"), what + ".channels", [&](const Json& ch, const std::string& at) {
                    // The path in `at` grows with the nesting, so an error names the exact spot,
                    // such as "Colors[1].channels[0].chan".
                    requireObject(ch, at);
                    def.channels.emplace_back(
                        number(member(ch, "chan"), at + ".chan", 0, SharedColorDef::MaxChannels - 1),
                        number<std::uint32_t>(member(ch, "mCol"), at + ".mCol"),
                        number<std::uint32_t>(member(ch, "aCol"), at + ".aCol"));
                });
            colors.push_back(std::move(def));
        }))
        adf.Colors = std::move(colors);
    std::vector<DnaDef> dna;
    if (forEachElement(member(j, "Dna"), "Dna", [&](const Json& d, const std::string& what) {
            requireObject(d, what);
            dna.emplace_back(text(member(d, "Name"), what + ".Name"),
                             number<std::int32_t>(member(d, "val"), what + ".val"));
        }))
        adf.Dna = std::move(dna);
    adf.Validate();
    return adf;
}

} // namespace avatar
