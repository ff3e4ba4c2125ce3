#pragma once

#include "avatar/core/ZELRecipe.h"

#include <string>

namespace avatar {

class ZELContextBase;

/// Turns the packed recipe text that recipe assets carry into a recipe: slots and overlays
/// instantiated through the context, the colour table (its leading shared colours shared by
/// every overlay that names them) and the humanoid DNA.
struct RecipeUnpacker {
    /// Reads slot packing version 3 (the version recipe assets are written in). Throws
    /// std::invalid_argument naming `what` for text that is not such a record, and
    /// ZELResourceNotFoundException for a slot or overlay the context does not have.
    static ZELRecipe Unpack(const std::string& packed, ZELContextBase& context, const std::string& what);
};

} // namespace avatar
