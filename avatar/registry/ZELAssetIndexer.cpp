/*
 * Stores assets in one flat list and finds them through per-type tables that map a name or a name
 * hash to a position in that list. Adding goes through AddItem and looking up through find, with
 * the typed templates of the header on top. Items are replaced in place and never removed, which
 * keeps the stored positions valid. The recipe queries build on these lookups and compute their
 * answer afresh at each call.
 */
#include "avatar/registry/ZELAssetIndexer.h"

#include "engine/core/Folders.h"

#include "avatar/core/ZELUtils.h"
#include "avatar/registry/AvatarAssetReader.h"

#include <cstdlib>
#include <stdexcept>

namespace avatar {

ZELAssetIndexer& ZELAssetIndexer::Instance() {
    static ZELAssetIndexer* instance = [] {
        // Never deleted, so the reference stays usable until the process ends. If loading throws,
        // the static remains unset and the next call starts again with a new indexer.
        auto* indexer = new ZELAssetIndexer();
        indexer->LoadFolder(engine::Folders::processDefaults().assets / "avatar");
        return indexer;
    }();
    return *instance;
}

void ZELAssetIndexer::LoadFolder(const std::filesystem::path& folder) {
    AvatarAssetReader::LoadFolder(*this, folder);
}

// The asset must really be of the class that the type names, because GetAsset casts the void
// pointer back without a check.
void ZELAssetIndexer::AddItem(const std::string& type, const std::string& name, const std::string& path,
                              std::shared_ptr<void> asset, bool /*skipBundleCheck*/) {
    if (!asset) return;
    auto& table = tables_[type];
    if (auto it = table.byName.find(name); it != table.byName.end()) {
        // The replacement takes over the old position: an asset at position 3 stays at 3, so both
        // tables remain right and ItemCount does not change.
        items_[it->second] = {type, name, path, std::move(asset)};
        return;
    }
    items_.push_back({type, name, path, std::move(asset)});
    index(items_.size() - 1);
}

// The item must already be in the list. If two names of one type share a hash, the one indexed
// later answers hash lookups, while both are still found by name.
void ZELAssetIndexer::index(size_t i) {
    const AssetItem& item = items_[i];
    Table& table = tables_[item.type];
    table.byName[item.name] = i;
    table.byHash[ZELUtils::StringToHash(item.name)] = i;
}

void ZELAssetIndexer::RebuildIndex() {
    tables_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        index(i);
}

std::shared_ptr<void> ZELAssetIndexer::find(const std::string& type, const std::string& name) const {
    auto t = tables_.find(type);
    if (t == tables_.end()) return nullptr;
    auto it = t->second.byName.find(name);
    return it == t->second.byName.end() ? nullptr : items_[it->second].asset;
}

// The hash has to come from ZELUtils::StringToHash, which index uses for the keys.
std::shared_ptr<void> ZELAssetIndexer::find(const std::string& type, std::int32_t hash) const {
    auto t = tables_.find(type);
    if (t == tables_.end()) return nullptr;
    auto it = t->second.byHash.find(hash);
    return it == t->second.byHash.end() ? nullptr : items_[it->second].asset;
}

std::map<std::string, std::vector<ZELTextRecipePtr>>
ZELAssetIndexer::GetRecipes(const std::string& race) const {
    // Compatibility is one-way: if A lists B, A is offered B's recipes, but B gets A's only when B
    // lists A. A race without an asset still matches by its own name.
    std::vector<std::string> races{race};
    if (auto r = GetAsset<RaceData>(race))
        races.insert(races.end(), r->crossCompatibleRaces.begin(), r->crossCompatibleRaces.end());
    auto usable = [&](const ZELTextRecipe& recipe) {
        if (recipe.compatibleRaces.empty()) return true;
        for (const auto& c : recipe.compatibleRaces)
            for (const auto& r : races)
                if (c == r) return true;
        return false;
    };
    std::map<std::string, std::vector<ZELTextRecipePtr>> out;
    // GetAllAssets walks the names in order, which gives each slot its sorted list. Collections
    // are in another table and do not appear.
    for (const auto& recipe : GetAllAssets<ZELWardrobeRecipe>())
        if (usable(*recipe)) out[recipe->wardrobeSlot].push_back(recipe);
    return out;
}

std::vector<std::string> ZELAssetIndexer::GetRecipeNamesForRaceSlot(const std::string& race,
                                                                    const std::string& slot) const {
    std::vector<std::string> out;
    const auto recipes = GetRecipes(race);
    if (auto it = recipes.find(slot); it != recipes.end())
        for (const auto& r : it->second)
            out.push_back(r->name);
    return out;
}

std::vector<std::shared_ptr<ZELRecipeBase>>
ZELAssetIndexer::GetRecipesForRaceSlot(const std::string& race, const std::string& slot) const {
    std::vector<std::shared_ptr<ZELRecipeBase>> out;
    // Looks each recipe up again by its name field, so recipes must be registered under that same
    // name, as the reader does.
    for (const auto& name : GetRecipeNamesForRaceSlot(race, slot))
        if (auto r = GetAsset<ZELWardrobeRecipe>(name)) out.push_back(r);
    return out;
}

} // namespace avatar
