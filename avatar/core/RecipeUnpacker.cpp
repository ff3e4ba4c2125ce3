/*
 * Turns packed text into a recipe in two steps, reading the universal record and then unpacking it
 * against the context. A std::invalid_argument from either step is rethrown with `what` in front;
 * other exceptions pass unchanged.
 */
#include "avatar/core/RecipeUnpacker.h"

#include "avatar/core/PackedRecipeText.h"
#include "avatar/core/ZELPackedRecipeBase.h"

#include <stdexcept>

namespace avatar {

ZELRecipe RecipeUnpacker::Unpack(const std::string& packed, ZELContextBase& context,
                                 const std::string& what) {
    ZELRecipe recipe;
    try {
        ZELPackedRecipeBase::UnpackRecipe(recipe, PackedRecipeText::PackedLoadDCS(&context, packed), context);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument("recipe " + what + ": " + e.what());
    }
    return recipe;
}

} // namespace avatar
