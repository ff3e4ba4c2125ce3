#pragma once

#include "avatar/core/ZELContextBase.h"

namespace avatar {

class ZELAssetIndexer;

/// The context of the avatar scenes: answers every request from the process-wide asset
/// indexer and makes itself the current context at its first frame. It holds no state.
class ZELGlobalContext : public ZELContextBase {
public:
    void onFirstFrame() override;

    void ValidateDictionaries() override;
    RaceDataPtr HasRace(const std::string& name) override;
    /// Not supported: throws NotImplementedException with no message.
    RaceDataPtr HasRace(std::int32_t nameHash) override;
    void EnsureRaceKey(const std::string& name) override;
    RaceDataPtr GetRace(const std::string& name) override;
    /// Not supported: throws NotImplementedException.
    RaceDataPtr GetRace(std::int32_t nameHash) override;
    /// Not supported: throws NotImplementedException.
    RaceDataPtr GetRaceWithUpdate(std::int32_t nameHash, bool allowUpdate) override;
    std::vector<RaceDataPtr> GetAllRaces() override;
    void AddRace(RaceDataPtr race) override;
    /// A new slot of the named asset; throws ZELResourceNotFoundException when there is none.
    SlotDataPtr InstantiateSlot(const std::string& name) override;
    SlotDataPtr InstantiateSlot(std::int32_t nameHash) override;
    /// A new slot whose overlay list is `overlayList` itself (shared, not copied).
    SlotDataPtr InstantiateSlot(const std::string& name, OverlayListPtr overlayList) override;
    SlotDataPtr InstantiateSlot(std::int32_t nameHash, OverlayListPtr overlayList) override;
    bool HasSlot(const std::string& name) override;
    bool HasSlot(std::int32_t nameHash) override;
    void AddSlotAsset(SlotDataAssetPtr slot) override;
    bool HasOverlay(const std::string& name) override;
    bool HasOverlay(std::int32_t nameHash) override;
    /// A new overlay of the named asset; throws ZELResourceNotFoundException when there is none.
    OverlayDataPtr InstantiateOverlay(const std::string& name) override;
    OverlayDataPtr InstantiateOverlay(std::int32_t nameHash) override;
    /// As above, with mask channel 0 set to `color`.
    OverlayDataPtr InstantiateOverlay(const std::string& name, engine::Color color) override;
    OverlayDataPtr InstantiateOverlay(std::int32_t nameHash, engine::Color color) override;
    void AddOverlayAsset(OverlayDataAssetPtr overlay) override;
    std::vector<DynamicZELDnaAssetPtr> GetAllDNA() override;
    DynamicZELDnaAssetPtr GetDNA(const std::string& Name) override;
    AnimatorControllerAssetPtr GetAnimatorController(const std::string& Name) override;
    std::vector<AnimatorControllerAssetPtr> GetAllAnimatorControllers() override;
    void AddRecipe(ZELTextRecipePtr recipe) override;
    /// A wardrobe recipe or a wardrobe collection of that name.
    bool HasRecipe(const std::string& Name) override;
    /// A wardrobe recipe of that name (collections do not count).
    bool CheckRecipeAvailability(const std::string& recipeName) override;
    /// The wardrobe recipe of that name, else the collection; `dynamicallyAdd` has no effect.
    ZELTextRecipePtr GetRecipe(const std::string& filename, bool dynamicallyAdd) override;
    std::shared_ptr<ZELRecipeBase> GetBaseRecipe(const std::string& filename, bool dynamicallyAdd) override;
    /// Always the empty text.
    std::string GetCharacterRecipe(const std::string& filename) override;
    /// Always a new empty list.
    std::vector<std::string> GetRecipeFiles() override;
    std::map<std::string, std::vector<ZELTextRecipePtr>> GetRecipes(const std::string& raceName) override;
    std::vector<std::string> GetRecipeNamesForRaceSlot(const std::string& race,
                                                       const std::string& slot) override;
    std::vector<std::shared_ptr<ZELRecipeBase>> GetRecipesForRaceSlot(const std::string& race,
                                                                      const std::string& slot) override;

    /// The indexer answering requests: the process-wide one unless a test gives its own.
    static ZELAssetIndexer& Indexer();
    static void SetIndexer(ZELAssetIndexer* indexer) { override_ = indexer; }

private:
    static inline ZELAssetIndexer* override_ = nullptr;
};

} // namespace avatar
