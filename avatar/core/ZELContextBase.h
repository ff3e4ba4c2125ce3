/*
 * Declares the lookup interface through which avatar code reaches races, slots, overlays, DNA
 * assets, animator controllers and recipes without knowing where they are stored. Apart from one
 * forwarding helper its functions are pure virtual, so a derived behaviour supplies the storage
 * and the rules for names that are not found. The Add functions hand assets in, the Has functions
 * ask about them, and the Instantiate functions return slot or overlay instances.
 */
#pragma once

#include "avatar/core/AnimatorControllerAsset.h"
#include "avatar/core/DynamicZELDnaAsset.h"
#include "avatar/core/OverlayData.h"
#include "avatar/core/RaceData.h"
#include "avatar/core/SlotData.h"
#include "avatar/core/ZELTextRecipe.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace avatar {

/// The asset context: turns names (or name hashes) into avatar assets and fresh instances.
class ZELContextBase : public engine::Behaviour {
public:
    /// The current context, used by every avatar whose own context is unset; empty until a
    /// context has run its first frame (or once that context is destroyed).
    static inline engine::Handle<ZELContextBase> instance;

    virtual void ValidateDictionaries() = 0;
    // Gives the race itself rather than a bool, unlike HasSlot, HasOverlay and HasRecipe.
    virtual RaceDataPtr HasRace(const std::string& name) = 0;
    virtual RaceDataPtr HasRace(std::int32_t nameHash) = 0;
    virtual void EnsureRaceKey(const std::string& name) = 0;
    virtual RaceDataPtr GetRace(const std::string& name) = 0;
    virtual RaceDataPtr GetRace(std::int32_t nameHash) = 0;
    virtual RaceDataPtr GetRaceWithUpdate(std::int32_t nameHash, bool allowUpdate) = 0;
    // The list comes back by value, so adding to it or erasing from it does not change which races
    // the context holds.
    virtual std::vector<RaceDataPtr> GetAllRaces() = 0;
    // Not virtual, but it still dispatches to the most derived GetAllRaces; calling it from inside
    // an override of GetAllRaces would therefore recurse without end.
    std::vector<RaceDataPtr> GetAllRacesBase() { return GetAllRaces(); }
    virtual void AddRace(RaceDataPtr race) = 0;
    virtual SlotDataPtr InstantiateSlot(const std::string& name) = 0;
    virtual SlotDataPtr InstantiateSlot(std::int32_t nameHash) = 0;
    // SlotData holds its overlay list by shared pointer. Two slots that hold the same list, such
    // as a head and its ears, both see an overlay added through either one.
    virtual SlotDataPtr InstantiateSlot(const std::string& name, OverlayListPtr overlayList) = 0;
    virtual SlotDataPtr InstantiateSlot(std::int32_t nameHash, OverlayListPtr overlayList) = 0;
    virtual bool HasSlot(const std::string& name) = 0;
    virtual bool HasSlot(std::int32_t nameHash) = 0;
    virtual void AddSlotAsset(SlotDataAssetPtr slot) = 0;
    virtual bool HasOverlay(const std::string& name) = 0;
    virtual bool HasOverlay(std::int32_t nameHash) = 0;
    virtual OverlayDataPtr InstantiateOverlay(const std::string& name) = 0;
    virtual OverlayDataPtr InstantiateOverlay(std::int32_t nameHash) = 0;
    virtual OverlayDataPtr InstantiateOverlay(const std::string& name, engine::Color color) = 0;
    virtual OverlayDataPtr InstantiateOverlay(std::int32_t nameHash, engine::Color color) = 0;
    virtual void AddOverlayAsset(OverlayDataAssetPtr overlay) = 0;
    virtual std::vector<DynamicZELDnaAssetPtr> GetAllDNA() = 0;
    virtual DynamicZELDnaAssetPtr GetDNA(const std::string& Name) = 0;
    virtual AnimatorControllerAssetPtr GetAnimatorController(const std::string& Name) = 0;
    virtual std::vector<AnimatorControllerAssetPtr> GetAllAnimatorControllers() = 0;
    virtual void AddRecipe(ZELTextRecipePtr recipe) = 0;
    virtual bool HasRecipe(const std::string& Name) = 0;
    virtual bool CheckRecipeAvailability(const std::string& recipeName) = 0;
    virtual ZELTextRecipePtr GetRecipe(const std::string& filename, bool dynamicallyAdd) = 0;
    virtual std::shared_ptr<ZELRecipeBase> GetBaseRecipe(const std::string& filename,
                                                         bool dynamicallyAdd) = 0;
    virtual std::string GetCharacterRecipe(const std::string& filename) = 0;
    virtual std::vector<std::string> GetRecipeFiles() = 0;
    virtual std::map<std::string, std::vector<ZELTextRecipePtr>> GetRecipes(const std::string& raceName) = 0;
    // Race comes first and slot second. Both are plain strings, so swapped arguments still
    // compile.
    virtual std::vector<std::string> GetRecipeNamesForRaceSlot(const std::string& race,
                                                               const std::string& slot) = 0;
    virtual std::vector<std::shared_ptr<ZELRecipeBase>> GetRecipesForRaceSlot(const std::string& race,
                                                                              const std::string& slot) = 0;
};

} // namespace avatar
