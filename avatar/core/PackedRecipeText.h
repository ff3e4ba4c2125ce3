#pragma once

#include "avatar/core/ZELPackRecipe.h"
#include "avatar/core/ZELRecipe.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Log;
}

namespace avatar {

class ZELContextBase;

/// What an avatar saves as packed recipe text; bits of the options of DCSPackRecipe.
enum SaveOptions : int { saveDNA = 1, saveWardrobe = 2, saveColors = 4, saveAnimator = 8 };

/// An avatar's description as the packed recipe writer reads it.
struct AvatarRecipeSource {
    /// The active race's name.
    std::string race;
    /// The built recipe (its DNA and shared colours); may be null before the first build.
    const ZELRecipe* recipe = nullptr;
    const std::map<std::string, ZELTextRecipePtr>* wardrobeRecipes = nullptr;
    const std::map<std::string, ZELTextRecipePtr>* wardrobeCollections = nullptr;
    /// The avatar's animation controller's name; empty when it has none.
    std::string animatorController;
};

/// Packed recipe text as a whole: reading any kind of it, and writing avatars and wardrobe sets.
struct PackedRecipeText {
    /// Reads any packed recipe text into the universal record: an absent or empty text gives a
    /// fresh record; an avatar or collection text has its race, colours, DNA and wardrobe carried
    /// over (no slots); any other text is taken whole as type "Standard". A given target asset
    /// takes the type found (its own type for "Standard") and, for a collection, the wardrobe set.
    /// Malformed text throws std::invalid_argument naming the member. The context may be null:
    /// names are resolved only when the record is unpacked into a recipe.
    static DCSUniversalPackRecipe PackedLoadDCS(ZELContextBase* context, const std::string& recipeToUnpack,
                                                ZELTextRecipe* targetUTR = nullptr);

    /// One entry per worn recipe in map order, or with `slotsToSave` one per listed slot (an
    /// empty recipe name for a slot with none); none without a map.
    static std::optional<std::vector<WardrobeSettings>>
    GenerateWardrobeSet(const std::map<std::string, ZELTextRecipePtr>* wardrobeRecipes,
                        const std::vector<std::string>& slotsToSave);
    /// As above, then one "WardrobeCollection" entry per worn collection.
    static std::optional<std::vector<WardrobeSettings>>
    GenerateWardrobeSet(const std::map<std::string, ZELTextRecipePtr>* wardrobeRecipes,
                        const std::map<std::string, ZELTextRecipePtr>* wardrobeCollections,
                        const std::vector<std::string>& slotsToSave);

    /// The avatar record of type `recipeType` with what `saveOptions` ask for. Any other type
    /// than "DynamicCharacterAvatar" logs a warning and gives a record empty but for its type.
    static DCSPackRecipe MakeDCSPackRecipe(const AvatarRecipeSource& avatar, const std::string& recipeType,
                                           int saveOptions, engine::Log& log);
    /// The universal record of an avatar: the version 3 packing of its recipe, its wardrobe and
    /// the type "DynamicCharacterAvatar".
    static DCSUniversalPackRecipe MakeUniversalPackRecipe(const AvatarRecipeSource& avatar);

    static std::string ToText(const DCSPackRecipe& r);
    static std::string ToText(const DCSUniversalPackRecipe& r);
    static std::string ToText(const ZELPackRecipe& r);
};

} // namespace avatar
