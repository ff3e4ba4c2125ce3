#pragma once

#include "avatar/core/AnimatorControllerAsset.h"
#include "avatar/core/DNARangeAsset.h"
#include "avatar/core/DynamicZELDnaAsset.h"
#include "avatar/core/OverlayDataAsset.h"
#include "avatar/core/RaceData.h"
#include "avatar/core/SharedColorTable.h"
#include "avatar/core/SlotDataAsset.h"
#include "avatar/core/ZELTextRecipe.h"
#include "avatar/core/ZelTPose.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace avatar {

/// The table name of each asset type the indexer holds.
template <class T> struct AssetTypeName;
#define ZEL_ASSET_TYPE(T)                                                                                    \
    template <> struct AssetTypeName<T> { static constexpr const char* value = #T; };
ZEL_ASSET_TYPE(RaceData)
ZEL_ASSET_TYPE(SlotDataAsset)
ZEL_ASSET_TYPE(OverlayDataAsset)
ZEL_ASSET_TYPE(DynamicZELDnaAsset)
ZEL_ASSET_TYPE(AnimatorControllerAsset)
ZEL_ASSET_TYPE(ZELTextRecipe)
ZEL_ASSET_TYPE(ZELWardrobeRecipe)
ZEL_ASSET_TYPE(ZELWardrobeCollection)
ZEL_ASSET_TYPE(SharedColorTable)
ZEL_ASSET_TYPE(DNARangeAsset)
ZEL_ASSET_TYPE(ZelTPose)
#undef ZEL_ASSET_TYPE

/// One registered asset.
struct AssetItem {
    std::string type;
    std::string name;
    /// Where it was loaded from; empty for assets added at run time.
    std::string path;
    std::shared_ptr<void> asset;
};

/// Every avatar asset of the app, by type and exact name or name hash. The process-wide
/// instance is the resource "AssetIndexer": the record assets/avatar/AssetIndexer.index, which
/// lists the folders whose JSON records it indexes; the glTF meshes they name are read when
/// first used.
class ZELAssetIndexer {
public:
    static constexpr const char* ResourceName = "AssetIndexer";

    /// The process-wide indexer, loaded from `<assets>/avatar` on first use, where <assets> is
    /// the process's assets folder (engine::Folders::processDefaults). A folder that fails to
    /// load throws on every call.
    static ZELAssetIndexer& Instance();

    ZELAssetIndexer() = default;
    /// Loads every record of the folders that `folder`'s index lists; throws std::runtime_error
    /// naming the file at fault (the index or a record).
    void LoadFolder(const std::filesystem::path& folder);

    template <class T> std::shared_ptr<T> GetAsset(const std::string& name) const {
        return std::static_pointer_cast<T>(find(AssetTypeName<T>::value, name));
    }
    template <class T> std::shared_ptr<T> GetAsset(std::int32_t nameHash) const {
        return std::static_pointer_cast<T>(find(AssetTypeName<T>::value, nameHash));
    }
    template <class T> bool HasAsset(const std::string& name) const {
        return find(AssetTypeName<T>::value, name) != nullptr;
    }
    template <class T> bool HasAsset(std::int32_t nameHash) const {
        return find(AssetTypeName<T>::value, nameHash) != nullptr;
    }
    /// Every asset of the type, in name order.
    template <class T> std::vector<std::shared_ptr<T>> GetAllAssets() const {
        std::vector<std::shared_ptr<T>> out;
        auto it = tables_.find(AssetTypeName<T>::value);
        if (it != tables_.end())
            for (const auto& [name, index] : it->second.byName)
                out.push_back(std::static_pointer_cast<T>(items_[index].asset));
        return out;
    }
    /// Registers an asset under its type and name (replacing one of the same name); an absent
    /// asset is skipped.
    template <class T>
    void AddAsset(const std::string& name, const std::string& path, std::shared_ptr<T> asset,
                  bool skipBundleCheck = false) {
        AddItem(AssetTypeName<T>::value, name, path, std::move(asset), skipBundleCheck);
    }
    void AddItem(const std::string& type, const std::string& name, const std::string& path,
                 std::shared_ptr<void> asset, bool skipBundleCheck = false);
    /// Rebuilds the name and hash tables from the stored items.
    void RebuildIndex();

    /// The wardrobe recipes the race may wear (its own and those of every race it is
    /// cross-compatible with, or any race), by wardrobe slot, each slot in name order.
    std::map<std::string, std::vector<ZELTextRecipePtr>> GetRecipes(const std::string& race) const;
    std::vector<std::string> GetRecipeNamesForRaceSlot(const std::string& race,
                                                       const std::string& slot) const;
    std::vector<std::shared_ptr<ZELRecipeBase>> GetRecipesForRaceSlot(const std::string& race,
                                                                      const std::string& slot) const;

    size_t ItemCount() const { return items_.size(); }

private:
    struct Table {
        std::map<std::string, size_t> byName;
        std::unordered_map<std::int32_t, size_t> byHash;
    };
    std::shared_ptr<void> find(const std::string& type, const std::string& name) const;
    std::shared_ptr<void> find(const std::string& type, std::int32_t hash) const;
    void index(size_t item);

    std::vector<AssetItem> items_;
    std::map<std::string, Table> tables_;
};

} // namespace avatar
