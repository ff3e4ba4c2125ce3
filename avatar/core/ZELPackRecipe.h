#pragma once

#include "avatar/core/OverlayColorData.h"
#include "avatar/core/ZELTextRecipe.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace avatar {

// The records of packed recipe text: a recipe asset's slots, overlays, colours and DNA, or an
// avatar's race, DNA, colours and wardrobe. Only slot packing version 3 is written; versions 1
// and 2 are read. Each record lists its members in `members` for the JSON form (PackedJson.h).

/// One colour of the colour table: 8 integers per channel, mask red, green, blue, alpha then
/// additive red, green, blue, alpha, each component x 255 rounded down.
struct PackedOverlayColorDataV3 {
    std::string name;
    std::optional<std::vector<std::int16_t>> colors;

    PackedOverlayColorDataV3() = default;
    explicit PackedOverlayColorDataV3(const OverlayColorData& colorData);
    /// Fills `colorData` with this colour: its name and length / 8 channels.
    void SetOverlayColorData(OverlayColorData& colorData) const;

    template <class F> void members(F&& f) {
        f("name", name);
        f("colors", colors);
    }
};

struct PackedOverlayDataV3 {
    std::string id;
    /// Index into the colour table; -1 keeps the overlay asset's own colour.
    std::int32_t colorIdx = 0;
    /// x, y, width, height.
    std::optional<std::vector<float>> rect;

    template <class F> void members(F&& f) {
        f("id", id);
        f("colorIdx", colorIdx);
        f("rect", rect);
    }
};

struct PackedSlotDataV3 {
    std::string id;
    /// The slot's overlay scale x 100, rounded down.
    std::int32_t scale = 1;
    /// An earlier slot position whose overlay list this slot shares, or -1.
    std::int32_t copyIdx = -1;
    std::optional<std::vector<PackedOverlayDataV3>> overlays;

    template <class F> void members(F&& f) {
        f("id", id);
        f("scale", scale);
        f("copyIdx", copyIdx);
        f("overlays", overlays);
    }
};

// Version 2 (read only).
struct PackedOverlayDataV2 {
    std::string id;
    std::int32_t colorIdx = 0;
    std::optional<std::vector<std::int32_t>> rect;

    template <class F> void members(F&& f) {
        f("id", id);
        f("colorIdx", colorIdx);
        f("rect", rect);
    }
};

struct PackedSlotDataV2 {
    std::string id;
    std::int32_t scale = 1;
    std::int32_t copyIdx = -1;
    std::optional<std::vector<PackedOverlayDataV2>> overlays;

    template <class F> void members(F&& f) {
        f("id", id);
        f("scale", scale);
        f("copyIdx", copyIdx);
        f("overlays", overlays);
    }
};

struct PackedOverlayColorDataV2 {
    std::string name;
    /// red, green, blue, alpha.
    std::optional<std::vector<std::uint8_t>> color;
    /// One entry of 4 bytes per channel.
    std::optional<std::vector<std::vector<std::uint8_t>>> masks;
    std::optional<std::vector<std::vector<std::uint8_t>>> addMasks;

    /// Fills `colorData`: one channel per mask (additive bytes scaled like the masks, / 255),
    /// or one channel of `color` when there are no masks.
    void SetOverlayColorData(OverlayColorData& colorData) const;

    template <class F> void members(F&& f) {
        f("name", name);
        f("color", color);
        f("masks", masks);
        f("addMasks", addMasks);
    }
};

// Version 1 (read only).
struct packedOverlayData {
    std::string overlayID;
    std::optional<std::vector<std::int32_t>> colorList;
    std::optional<std::vector<std::vector<std::int32_t>>> channelMaskList;
    std::optional<std::vector<std::vector<std::int32_t>>> channelAdditiveMaskList;
    std::optional<std::vector<std::int32_t>> rectList;

    template <class F> void members(F&& f) {
        f("overlayID", overlayID);
        f("colorList", colorList);
        f("channelMaskList", channelMaskList);
        f("channelAdditiveMaskList", channelAdditiveMaskList);
        f("rectList", rectList);
    }
};

struct packedSlotData {
    std::string slotID;
    std::int32_t overlayScale = 1;
    std::int32_t copyOverlayIndex = -1;
    std::optional<std::vector<packedOverlayData>> OverlayDataList;

    template <class F> void members(F&& f) {
        f("slotID", slotID);
        f("overlayScale", overlayScale);
        f("copyOverlayIndex", copyOverlayIndex);
        f("OverlayDataList", OverlayDataList);
    }
};

/// One DNA set: its class name, type hash and values as a JSON text of bytes.
struct ZELPackedDna {
    std::string dnaType;
    std::int32_t dnaTypeHash = 0;
    std::string packedDna;

    template <class F> void members(F&& f) {
        f("dnaType", dnaType);
        f("dnaTypeHash", dnaTypeHash);
        f("packedDna", packedDna);
    }
};

/// A recipe: slot positions (absent entries for empty ones), the colour table whose first
/// `sharedColorCount` entries are the shared colours, the race and the DNA.
struct ZELPackRecipe {
    std::int32_t version = 1;
    std::optional<std::vector<std::optional<packedSlotData>>> packedSlotDataList;
    std::optional<std::vector<std::optional<PackedSlotDataV2>>> slotsV2;
    std::optional<std::vector<std::optional<PackedSlotDataV3>>> slotsV3;
    std::optional<std::vector<PackedOverlayColorDataV2>> colors;
    std::optional<std::vector<PackedOverlayColorDataV3>> fColors;
    std::int32_t sharedColorCount = 0;
    std::optional<std::string> race;
    std::vector<ZELPackedDna> packedDna;

    template <class F> void members(F&& f) {
        f("version", version);
        f("packedSlotDataList", packedSlotDataList);
        f("slotsV2", slotsV2);
        f("slotsV3", slotsV3);
        f("colors", colors);
        f("fColors", fColors);
        f("sharedColorCount", sharedColorCount);
        f("race", race);
        f("packedDna", packedDna);
    }
};

/// A recipe with the wardrobe worn on it: what any packed text reads into.
struct DCSUniversalPackRecipe : ZELPackRecipe {
    std::vector<WardrobeSettings> wardrobeSet;
    std::string packedRecipeType = "Standard";

    template <class F> void members(F&& f) {
        ZELPackRecipe::members(f);
        f("wardrobeSet", wardrobeSet);
        f("packedRecipeType", packedRecipeType);
    }
};

/// An avatar: race, DNA, colours and wardrobe, without slots.
struct DCSPackRecipe {
    std::string packedRecipeType = "DynamicCharacterAvatar";
    std::string name;
    std::string race;
    std::vector<ZELPackedDna> dna;
    std::vector<PackedOverlayColorDataV3> characterColors;
    std::vector<WardrobeSettings> wardrobeSet;
    std::string raceAnimatorController;

    template <class F> void members(F&& f) {
        f("packedRecipeType", packedRecipeType);
        f("name", name);
        f("race", race);
        f("dna", dna);
        f("characterColors", characterColors);
        f("wardrobeSet", wardrobeSet);
        f("raceAnimatorController", raceAnimatorController);
    }
};

/// Reads only what tells the kinds of packed text apart.
struct DCSRecipeChecker {
    std::string packedRecipeType;
    std::vector<WardrobeSettings> wardrobeRecipesJson;
    std::vector<WardrobeSettings> wardrobeSet;

    /// `wardrobeSet` when it has entries, else the older `wardrobeRecipesJson`.
    const std::vector<WardrobeSettings>& WardrobeSet() const {
        return wardrobeSet.empty() ? wardrobeRecipesJson : wardrobeSet;
    }

    template <class F> void members(F&& f) {
        f("packedRecipeType", packedRecipeType);
        f("wardrobeRecipesJson", wardrobeRecipesJson);
        f("wardrobeSet", wardrobeSet);
    }
};

// The byte records of the packed DNA text of a dynamic DNA set.
struct DNASettings {
    std::string name;
    std::uint8_t value = 0;

    template <class F> void members(F&& f) {
        f("name", name);
        f("value", value);
    }
};

/// An asset reference as the JSON form writes one: the asset's name.
struct AssetReference {
    std::string name;

    template <class F> void members(F&& f) { f("name", name); }
};

struct DynamicZELDna_Byte {
    std::optional<AssetReference> bDnaAsset;
    std::string bDnaAssetName;
    std::vector<DNASettings> bDnaSettings;

    template <class F> void members(F&& f) {
        f("bDnaAsset", bDnaAsset);
        f("bDnaAssetName", bDnaAssetName);
        f("bDnaSettings", bDnaSettings);
    }
};

} // namespace avatar
