#pragma once

#include "avatar/core/DNARangeAsset.h"
#include "avatar/core/DnaConverterBehaviour.h"
#include "avatar/core/ZELTextRecipe.h"
#include "avatar/core/ZelTPose.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace avatar {

/// Whether a race's rig maps onto the humanoid bones.
enum class ZELTarget { Humanoid = 0, Generic = 1 };

/// A race: its base recipe, rig pose, wardrobe slots, body measures and DNA converters.
struct RaceData {
    std::string raceName;
    /// The recipe every avatar of the race starts from (body, eyes, mouth).
    ZELTextRecipePtr baseRaceRecipe;
    std::vector<std::string> wardrobeSlots;
    ZelTPosePtr TPose;
    ZELTarget zelTarget = ZELTarget::Humanoid;
    /// One per DNA converter.
    std::vector<DNARangeAssetPtr> dnaRanges;
    /// Metres, at scale 1 of the rig.
    float raceHeight = 2.0f;
    /// Metres.
    float raceRadius = 0.25f;
    /// Kilograms.
    float raceMass = 50.0f;
    /// The converters that shape the race's avatars, run in this order.
    std::vector<std::shared_ptr<DnaConverterBehaviour>> dnaConverterList;
    /// Races whose wardrobe recipes this race may also wear.
    std::vector<std::string> crossCompatibleRaces;
    /// Wardrobe recipe names worn when an avatar asks for the race's defaults.
    std::vector<std::string> defaultWardrobe;

    bool IsCrossCompatibleWith(const std::string& race) const {
        return std::find(crossCompatibleRaces.begin(), crossCompatibleRaces.end(), race) !=
               crossCompatibleRaces.end();
    }
};

using RaceDataPtr = std::shared_ptr<RaceData>;

} // namespace avatar
