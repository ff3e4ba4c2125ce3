#pragma once

#include "avatar/core/ZELRecipe.h"

#include <string>

namespace avatar {

class ZELContextBase;

/// The one reader of the packed recipe text that recipe assets carry: any kind of packed text
/// (slot packing versions 1, 2 and 3, or an avatar record) read through
/// PackedRecipeText::PackedLoadDCS and unpacked by ZELPackedRecipeBase::UnpackRecipe.
struct RecipeUnpacker {
    /// Throws std::invalid_argument naming `what` for text that is not packed recipe text, and
    /// ZELResourceNotFoundException for a slot or overlay the context does not have.
    static ZELRecipe Unpack(const std::string& packed, ZELContextBase& context, const std::string& what);
};

} // namespace avatar
