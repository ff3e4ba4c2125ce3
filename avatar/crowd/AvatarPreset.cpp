/*
 * Writes a race, DNA, preload wardrobe and hair colour into an avatar, looking up each wardrobe
 * name in the asset indexer. An unknown name throws midway, when the race, DNA and earlier recipes
 * are already set.
 */
#include "avatar/crowd/AvatarPreset.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/core/Object.h"

namespace avatar {

void ApplyAvatarPreset(DynamicCharacterAvatar& avatar, const std::string& raceName,
                       const std::vector<std::string>& wardrobeItems, engine::Color hairColor) {
    avatar.RacePreset(raceName);
    // Starts from an empty preset, so values from an earlier call do not linger.
    avatar.predefinedDNA = ZELPredefinedDNA();
    avatar.predefinedDNA.AddDNA("headSize", 0.9f);
    for (const auto& name : wardrobeItems) {
        auto recipe = ZELAssetIndexer::Instance().GetAsset<ZELWardrobeRecipe>(name);
        if (!recipe) throw engine::EngineError("no wardrobe recipe named '" + name + "'");
        // Appends to what the list already holds, so a second call adds to the first.
        avatar.preloadWardrobeRecipes.recipes.push_back(WardrobeRecipeListItem(recipe));
    }
    avatar.SetColor("Hair", hairColor, {0, 0, 0, 0}, 0.0f, false);
}

} // namespace avatar
