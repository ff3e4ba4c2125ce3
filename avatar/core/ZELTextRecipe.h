#pragma once

#include <memory>
#include <string>
#include <vector>

namespace avatar {

/// Anything a context can hand out as a recipe.
struct ZELRecipeBase {
    virtual ~ZELRecipeBase() = default;
    /// The asset name.
    std::string name;
};

/// One worn item of a wardrobe set: a wardrobe slot and the recipe (or collection) in it.
struct WardrobeSettings {
    std::string slot;
    std::string recipe;
};

/// A recipe asset that carries packed recipe text: a race's base recipe or a wardrobe item.
struct ZELTextRecipe : ZELRecipeBase {
    /// The packed recipe text (slots, overlays, colours, DNA).
    std::string recipeString;
    /// "Standard", "WardrobeItem", "DynamicCharacterAvatar" or "WardrobeCollection".
    std::string recipeType = "Standard";
    /// The wardrobe slot the recipe is worn in; "None" for recipes that are not worn.
    std::string wardrobeSlot = "None";
    /// The label shown in pickers; may be empty.
    std::string DisplayValue;
    /// Races that may wear it; empty means every race.
    std::vector<std::string> compatibleRaces;
};

/// A wardrobe item: worn in its slot, may hide other slots of the base recipe.
struct ZELWardrobeRecipe : ZELTextRecipe {
    /// Base recipe slots that this item replaces on the body (feet under shoes).
    std::vector<std::string> Hides;
};

/// Several wardrobe recipes worn together, per race.
struct ZELWardrobeCollection : ZELTextRecipe {
    std::vector<WardrobeSettings> wardrobeSet;
};

using ZELTextRecipePtr = std::shared_ptr<ZELTextRecipe>;

} // namespace avatar
