#pragma once

#include "avatar/core/ZELPackRecipe.h"
#include "avatar/core/ZELRecipe.h"

#include <optional>
#include <string>
#include <vector>

namespace avatar {

class ZELContextBase;

/// Packs a built recipe into version 3 records and unpacks records of versions 1, 2 and 3 into
/// a recipe, instantiating slots and overlays through the asset context.
struct ZELPackedRecipeBase {
    /// Slots by position (copyIdx for a slot that shares an earlier slot's overlay list), the
    /// colour table (shared colours first, then each distinct overlay colour once) and the DNA.
    static ZELPackRecipe PackRecipeV3(const ZELRecipe& recipe);
    /// One entry per DNA set of the recipe, in its order.
    static std::vector<ZELPackedDna> GetPackedDNA(const ZELRecipe& recipe);
    /// The packed DNA text of a humanoid, tutorial or dynamic DNA set; none for other classes.
    static std::optional<std::string> SaveInstance(const ZELDnaBase& dna);

    /// Fills `recipe` from `pack` by its version. On any error (a name the context does not
    /// know, a malformed record) the exception reaches the caller and `recipe` is unchanged.
    static void UnpackRecipe(ZELRecipe& recipe, const ZELPackRecipe& pack, ZELContextBase& context);
    static void UnpackRecipeVersion3(ZELRecipe& recipe, const ZELPackRecipe& pack, ZELContextBase& context);
    static void UnpackRecipeVersion2(ZELRecipe& recipe, const ZELPackRecipe& pack, ZELContextBase& context);
    /// False, with the recipe untouched, when the pack has no version 1 slots.
    static bool UnpackRecipeVersion1(ZELRecipe& recipe, const ZELPackRecipe& pack, ZELContextBase& context);
    /// A DNA set per entry whose class is known, in order; entries of other classes (or without
    /// packed values) are skipped. A dynamic set whose DNA asset the context lacks logs
    /// "Deserialized DynamicZELDna with no matching asset!" (development builds) and is skipped.
    static std::vector<ZELDnaPtr> UnPackDNA(const std::vector<ZELPackedDna>& list, ZELContextBase& context);
};

} // namespace avatar
