#pragma once

#include "avatar/crowd/ZELRandom.h"
#include "engine/core/Json.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace avatar {

class ZELContextBase;
class ZELData;

/// How an overlay of a crowd set is coloured.
enum class OverlayType : std::int32_t { Unknown = 0, Random = 1, Texture = 2, Color = 3, Skin = 4, Hair = 5 };

/// Whether an overlay's colour is also written into one of its colour channels.
enum class ChannelUse : std::int32_t { None = 0, Color = 1, InverseColor = 2 };

/// One overlay a crowd slot may get, with its colour rule.
struct CrowdOverlayData {
    /// An overlay asset name; empty stands for no overlay.
    std::string overlayID;
    engine::Color maxRGB = engine::Color::white();
    engine::Color minRGB = engine::Color::white();
    /// Read only to infer the type of data written before types existed.
    bool useSkinColor = false;
    bool useHairColor = false;
    float hairColorMultiplier = 1.0f;
    ChannelUse colorChannelUse = ChannelUse::None;
    std::int32_t colorChannel = 0;
    OverlayType overlayType = OverlayType::Unknown;

    /// Infers overlayType when it is Unknown: skin, hair, then texture or colour for a fixed
    /// colour (white or not), else random.
    void UpdateVersion();
};

/// A choice of overlays for one overlay position of a slot.
struct CrowdOverlayElement {
    std::vector<CrowdOverlayData> possibleOverlays;
};

/// One slot a crowd slot element may pick, with its overlay choices.
struct CrowdSlotData {
    /// A slot asset name; empty stands for no slot.
    std::string slotID;
    bool useSharedOverlayList = false;
    /// Index of an earlier slot element whose slot's overlay list this slot shares.
    std::int32_t overlayListSource = 0;
    std::vector<CrowdOverlayElement> overlayElements;
};

/// One slot position of a crowd set: alternatives, and when the position applies at all.
struct CrowdSlotElement {
    std::string Info;
    std::vector<CrowdSlotData> possibleSlots;
    /// A slot or overlay name that must have been chosen earlier in the pass; empty: none.
    std::string requirement;
    /// A keyword that must be present, or "!keyword" that must be absent; empty: none.
    std::string condition;
};

struct CrowdRaceData {
    /// The race this set dresses.
    std::string raceID;
    std::vector<CrowdSlotElement> slotElements;
};

/// How to dress one race at random: an asset record authored as data.
class ZELCrowdRandomSet {
public:
    /// The asset name.
    std::string name;
    CrowdRaceData data;

    /// Replaces the recipe's slots of `zelData` with slots and overlays chosen from `race`,
    /// coloured from its rules and the given skin, hair and shine colours. Missing slot or
    /// overlay assets raise the context's ZELResourceNotFoundException and end the pass.
    static void Apply(ZELData& zelData, const CrowdRaceData& race, engine::Color skinColor,
                      engine::Color HairColor, engine::Color Shine, const std::set<std::string>& Keywords,
                      ZELContextBase& context, ZELRandom& random);
    static void Apply(ZELData& zelData, const CrowdRaceData& race, engine::Color skinColor,
                      engine::Color HairColor, engine::Color Shine, const std::set<std::string>& Keywords,
                      ZELContextBase& slotLibrary, ZELContextBase& overlayLibrary, ZELRandom& random);

    /// A set from its data record; throws std::invalid_argument naming what is wrong.
    static std::shared_ptr<ZELCrowdRandomSet> FromJson(const engine::Json& j);
};

using ZELCrowdRandomSetPtr = std::shared_ptr<ZELCrowdRandomSet>;

} // namespace avatar
