/*
 * Converts between packed recipe text and the records that describe it. Reading parses the text
 * once, probes it for its type and wardrobe, then reads the same JSON again as either an avatar
 * record or a recipe record, and both end up in one universal record. Writing goes the other way:
 * an avatar's description is gathered into a record, and ToText dumps that as JSON. The functions
 * keep no state between calls; the one lasting side effect is on the target asset given to
 * PackedLoadDCS.
 */
#include "avatar/core/PackedRecipeText.h"

#include "avatar/core/PackedJson.h"
#include "avatar/core/ZELPackedRecipeBase.h"
#include "engine/core/Log.h"

namespace avatar {

DCSUniversalPackRecipe PackedRecipeText::PackedLoadDCS(ZELContextBase* context,
                                                       const std::string& recipeToUnpack,
                                                       ZELTextRecipe* targetUTR) {
    (void)context; // names are resolved when the record is unpacked into a recipe
    if (recipeToUnpack.empty()) return {};
    // Parsed once and read up to twice below, since the probe has to tell the kind of text before
    // the full record can be chosen.
    const packed_json::Json j = packed_json::parse(recipeToUnpack);
    const auto probe = packed_json::readRecord<DCSRecipeChecker>(j, "text");
    std::string type = probe.packedRecipeType.empty() ? "Standard" : probe.packedRecipeType;
    // A text that states no type, or only "Standard", yields to the asset's own type. With a
    // target of type "Wardrobe", `type` becomes "Wardrobe", while the returned record is still
    // marked "Standard" further down.
    if (type == "Standard" && targetUTR) type = targetUTR->recipeType;
    const std::vector<WardrobeSettings>& wardrobe = probe.WardrobeSet();
    if (targetUTR) {
        targetUTR->recipeType = type;
        // An empty wardrobe in the text leaves the collection's present set as it is.
        if (auto* collection = dynamic_cast<ZELWardrobeCollection*>(targetUTR);
            collection && !wardrobe.empty())
            collection->wardrobeSet = wardrobe;
    }

    DCSUniversalPackRecipe out;
    // An avatar written in the universal form carries its colours and DNA as a recipe does.
    const bool universal = !j.contains("characterColors") && !j.contains("dna") &&
                           (j.contains("fColors") || j.contains("packedDna") || j.contains("slotsV3"));
    // The type alone does not settle the layout. A "DynamicCharacterAvatar" text holding `fColors`
    // but neither `characterColors` nor `dna` is universal and takes the other branch, which keeps
    // its slots.
    if ((type == "DynamicCharacterAvatar" || type == "WardrobeCollection") && !universal) {
        auto dcs = packed_json::readRecord<DCSPackRecipe>(j, "text");
        out.packedRecipeType = dcs.packedRecipeType;
        out.version = 3;
        // Present but empty: the avatar layout carries no slots, and the version 3 list says so
        // explicitly.
        out.slotsV3.emplace();
        out.race = dcs.race;
        out.fColors = std::move(dcs.characterColors);
        // Counted from `fColors` after the move, because `dcs.characterColors` has given up its
        // contents by then. Every colour of an avatar record counts as shared.
        out.sharedColorCount = static_cast<std::int32_t>(out.fColors->size());
        out.packedDna = std::move(dcs.dna);
        out.wardrobeSet = std::move(dcs.wardrobeSet);
    } else {
        // Fills just the recipe part of the universal record; race and wardrobe are not touched by
        // this assignment.
        static_cast<ZELPackRecipe&>(out) = packed_json::readRecord<ZELPackRecipe>(j, "text");
        out.packedRecipeType = universal ? type : "Standard";
    }
    // The probe's wardrobe wins over whatever the branches stored, and it is the way a universal
    // text gets its wardrobe into the result.
    if (!wardrobe.empty()) out.wardrobeSet = wardrobe;
    return out;
}

std::optional<std::vector<WardrobeSettings>>
PackedRecipeText::GenerateWardrobeSet(const std::map<std::string, ZELTextRecipePtr>* wardrobeRecipes,
                                      const std::vector<std::string>& slotsToSave) {
    if (!wardrobeRecipes) return std::nullopt;
    std::vector<WardrobeSettings> out;
    if (slotsToSave.empty()) {
        for (const auto& [slot, recipe] : *wardrobeRecipes)
            out.push_back({slot, recipe ? recipe->name : std::string()});
        return out;
    }
    for (const auto& slot : slotsToSave) {
        // A slot that is not in the map and a slot with a null recipe both give an entry with an
        // empty name, so the result has one entry per requested slot, in the order asked.
        auto it = wardrobeRecipes->find(slot);
        out.push_back({slot, it != wardrobeRecipes->end() && it->second ? it->second->name : std::string()});
    }
    return out;
}

std::optional<std::vector<WardrobeSettings>>
PackedRecipeText::GenerateWardrobeSet(const std::map<std::string, ZELTextRecipePtr>* wardrobeRecipes,
                                      const std::map<std::string, ZELTextRecipePtr>* wardrobeCollections,
                                      const std::vector<std::string>& slotsToSave) {
    auto out = GenerateWardrobeSet(wardrobeRecipes, slotsToSave);
    // A null collection falls back to its map key, so the entry still carries a name.
    if (out && wardrobeCollections)
        for (const auto& [name, collection] : *wardrobeCollections)
            out->push_back({"WardrobeCollection", collection ? collection->name : name});
    return out;
}

DCSPackRecipe PackedRecipeText::MakeDCSPackRecipe(const AvatarRecipeSource& avatar,
                                                  const std::string& recipeType, int saveOptions,
                                                  engine::Log& log) {
    DCSPackRecipe r;
    r.packedRecipeType = recipeType;
    // Returns before anything of the avatar is read, so the save options have no effect for other
    // types.
    if (recipeType != "DynamicCharacterAvatar") {
        log.warning("DCSPackRecipe Type can only be used for recipeTypes 'DynamicCharacterAvatar'");
        return r;
    }
    r.race = avatar.race;
    if (avatar.recipe && (saveOptions & saveDNA)) r.dna = ZELPackedRecipeBase::GetPackedDNA(*avatar.recipe);
    // Null shared colours are skipped, so the list can be shorter than the recipe's and positions
    // in the two need not match.
    if (avatar.recipe && (saveOptions & saveColors))
        for (const auto& c : avatar.recipe->sharedColors)
            if (c) r.characterColors.emplace_back(*c);
    if (saveOptions & saveWardrobe)
        r.wardrobeSet = GenerateWardrobeSet(avatar.wardrobeRecipes, avatar.wardrobeCollections, {})
                            .value_or(std::vector<WardrobeSettings>{});
    if (saveOptions & saveAnimator) r.raceAnimatorController = avatar.animatorController;
    return r;
}

DCSUniversalPackRecipe PackedRecipeText::MakeUniversalPackRecipe(const AvatarRecipeSource& avatar) {
    DCSUniversalPackRecipe r;
    if (avatar.recipe) {
        static_cast<ZELPackRecipe&>(r) = ZELPackedRecipeBase::PackRecipeV3(*avatar.recipe);
        // Slots are written in their version 3 form alone; the JSON writer leaves out an optional
        // member that has no value.
        r.slotsV2.reset();
    }
    r.wardrobeSet = GenerateWardrobeSet(avatar.wardrobeRecipes, {}).value_or(std::vector<WardrobeSettings>{});
    // Set after the packed recipe is assigned, which would otherwise overwrite the type.
    r.packedRecipeType = "DynamicCharacterAvatar";
    return r;
}

std::string PackedRecipeText::ToText(const DCSPackRecipe& r) {
    return packed_json::write(r).dump();
}

std::string PackedRecipeText::ToText(const DCSUniversalPackRecipe& r) {
    return packed_json::write(r).dump();
}

std::string PackedRecipeText::ToText(const ZELPackRecipe& r) {
    return packed_json::write(r).dump();
}

} // namespace avatar
