#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace avatar {

/// Which kind of avatar piece a conversion names.
enum class ConversionGroup : std::int32_t { SlotData = 0, OverlayData = 1, RaceData = 2 };

/// One piece conversion for an outside level-of-detail tool: the piece used instead of
/// another from a level on. Only stored here.
struct ZELLODConversionEntry {
    std::string SourcePieceName;
    std::string DestinationPieceName;
    std::int32_t LODLevel = 0;
    std::int32_t groupInt = 0;

    ConversionGroup group() const { return static_cast<ConversionGroup>(groupInt); }
    void group(ConversionGroup g) { groupInt = static_cast<std::int32_t>(g); }
};

/// A set of piece conversions (an asset record).
struct ZELLODConversionSet {
    std::string name;
    std::vector<ZELLODConversionEntry> Conversions;
};

} // namespace avatar
