#pragma once

#include "avatar/core/ZELTextRecipe.h"

#include <memory>
#include <string>
#include <vector>

namespace avatar {

/// One wardrobe recipe an avatar wears at its first build.
struct WardrobeRecipeListItem {
    WardrobeRecipeListItem() = default;
    explicit WardrobeRecipeListItem(std::shared_ptr<ZELWardrobeRecipe> recipe)
        : _recipeName(recipe ? recipe->name : ""), _recipe(std::move(recipe)) {
        if (_recipe) _compatibleRaces = _recipe->compatibleRaces;
    }

    std::string _recipeName;
    std::shared_ptr<ZELWardrobeRecipe> _recipe;
    std::vector<std::string> _compatibleRaces;
};

} // namespace avatar
