#pragma once

#include "avatar/core/OverlayColorData.h"
#include "avatar/core/ZELPredefinedDNA.h"
#include "avatar/definition/DnaDef.h"
#include "avatar/definition/SharedColorDef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
}

namespace avatar {

/// The compact description of one avatar: race, worn wardrobe recipes, shared colours with
/// their non-default channels, and DNA in fixed point. Written as a short text
///     AA* S R:race S [W:name,name, S] {C:name,count=chan,mask[,additive]; S} [D:name=val; S]
/// (S the separator, numbers of colours and DNA in upper-case hexadecimal) or as its ASCII bytes.
struct AvatarDefinition {
    std::string RaceName;
    std::optional<std::vector<std::string>> Wardrobe;
    std::optional<std::vector<SharedColorDef>> Colors;
    std::optional<std::vector<DnaDef>> Dna;

    /// One SharedColorDef per colour that has a non-default channel, listing those channels.
    void SetColors(const std::vector<OverlayColorData>& CurrentColors);
    /// Names and packed colours pairwise, each as channel 1 of a one-channel colour. Mismatched
    /// lengths log "Color lengths must match" as an error and change nothing.
    void SetDefaultColors(const std::vector<std::string>& colorNames,
                          const std::vector<std::uint32_t>& colors, engine::Log& log);
    void SetDNA(const ZELPredefinedDNA& dna);
    void SetDNA(const std::vector<DnaValue>& dna);
    /// Mismatched lengths log "SetDNA: length of names and values must match." as an error and
    /// change nothing.
    void SetDNA(const std::vector<std::string>& names, const std::vector<float>& values, engine::Log& log);

    /// Throws std::out_of_range naming the colour when a colour's count is outside
    /// 0..SharedColorDef::MaxChannels or one of its channels outside 0..MaxChannels - 1: such a
    /// definition cannot be applied to an avatar. Every reader checks what it read with this.
    void Validate() const;

    std::string ToCompressedString(std::string_view seperator) const;
    /// Reads the compressed text (the header is not required). A number that does not parse
    /// throws std::invalid_argument, one that does not fit 32 bits std::overflow_error, and an
    /// entry of only its section letter or a colour that fails Validate std::out_of_range; no
    /// partial result is returned.
    static AvatarDefinition FromCompressedString(std::string_view compressed, char seperator);
    /// The compressed text with line feeds as separators, one byte per character; characters
    /// outside ASCII become '?'.
    std::vector<std::uint8_t> ToASCIIString() const;
    /// Bytes above 127 read as '?'.
    static AvatarDefinition FromASCIIString(const std::vector<std::uint8_t>& asciiString);

    /// The JSON form: one object with RaceName, Wardrobe, Colors (name, count, channels of chan,
    /// mCol, aCol) and Dna (Name, val), in that order, numbers in decimal; an absent section is
    /// written as null. `indent` as for nlohmann::json::dump (-1: one line).
    std::string ToJSONString(int indent = -1) const;
    /// Reads the JSON form. A missing or null section is absent and a missing member keeps its
    /// default; a member of the wrong type or a number that is not a whole number in its field's
    /// range (a count 0..16, a channel 0..15) throws std::invalid_argument naming the field
    /// ("Colors[0].channels[1].chan"), text that is not JSON nlohmann::json::parse_error. No
    /// partial result.
    static AvatarDefinition FromJSONString(std::string_view json);

    bool operator==(const AvatarDefinition&) const = default;
};

} // namespace avatar
