/*
 * Turns JSON records into typed asset objects and registers them in a ZELAssetIndexer. LoadFolder
 * drives the work: ReadIndex gives the folders to search, the files found there are sorted, and
 * LoadRecord builds one asset from each by its "type" member. A race may name assets from files
 * that are not read yet, so LoadRecord parks those names in a process-wide table and ResolveRaces
 * turns them into pointers after the last file. Whoever calls LoadRecord directly has to call
 * ResolveRaces afterwards, or the race keeps no recipe, pose or ranges from its record. Errors are
 * exceptions, and they gain the file's path on their way out of ReadIndex and the loading loop.
 */
#include "avatar/registry/AvatarAssetReader.h"

#include "avatar/core/PackedRecipeText.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace avatar {

namespace {

using engine::Json;

// An absent key and an explicit null both give the fallback, while a value of the wrong type still
// throws from get. Callers often pass the field's present value as the fallback, so that a record
// which leaves the key out keeps the default set by the asset's class.
template <class T> T value(const Json& j, const char* key, T fallback) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? fallback : it->get<T>();
}

// The two masks are parallel lists with one entry per channel, so their lengths must agree. Two
// entries in each pass, and so do two absent lists (0 and 0), but three entries beside an absent
// list throw.
OverlayColorData readColor(const Json& j) {
    OverlayColorData c;
    c.name = value<std::string>(j, "name", "");
    c.channelMask = value<std::vector<engine::Color>>(j, "channelMask", {});
    c.channelAdditiveMask = value<std::vector<engine::Color>>(j, "channelAdditiveMask", {});
    if (c.channelMask.size() != c.channelAdditiveMask.size())
        throw std::invalid_argument("colour '" + c.name + "' has masks of different lengths");
    return c;
}

// Fills the part that the three recipe types have in common. The plain members are set before the
// packed text is loaded, because that step receives the same recipe and may overwrite what the
// record gave.
void readTextRecipe(const Json& j, ZELTextRecipe& r) {
    r.name = j.at("name").get<std::string>();
    r.recipeString = value<std::string>(j, "recipeString", "");
    r.recipeType = value<std::string>(j, "recipeType", r.recipeType);
    r.wardrobeSlot = value<std::string>(j, "wardrobeSlot", r.wardrobeSlot);
    r.DisplayValue = value<std::string>(j, "DisplayValue", "");
    r.compatibleRaces = value<std::vector<std::string>>(j, "compatibleRaces", {});
    // The one reader of packed recipe text checks the text now, so a broken recipe fails the
    // index naming its file, and gives the recipe the type (and a collection the wardrobe set)
    // its text carries.
    PackedRecipeText::PackedLoadDCS(nullptr, r.recipeString, &r);
}

/// Races that share a converter name share the converter object.
std::map<std::string, std::shared_ptr<DnaConverterBehaviour>>& converters() {
    static std::map<std::string, std::shared_ptr<DnaConverterBehaviour>> table;
    return table;
}

// Returns the converter already stored under the name, or creates one through the component
// registry. The name falls back to the type, so two races that list the same type without a name
// get one object. For a name already in the table the stored object comes back unchanged, and the
// type and DisplayValue of the later record are not applied.
std::shared_ptr<DnaConverterBehaviour> converter(const Json& j) {
    const auto type = j.at("type").get<std::string>();
    const auto name = value<std::string>(j, "name", type);
    auto& table = converters();
    if (auto it = table.find(name); it != table.end()) return it->second;
    const engine::TypeInfo* info = engine::ComponentRegistry::instance().find(type);
    if (!info) throw std::invalid_argument("unknown DNA converter type '" + type + "'");
    std::unique_ptr<engine::Component> made = info->create();
    // The unique_ptr keeps ownership until the cast has succeeded, so an object of the wrong type
    // is destroyed when the exception leaves. Only after release does the shared_ptr take over,
    // which avoids a double delete.
    auto* raw = dynamic_cast<DnaConverterBehaviour*>(made.get());
    if (!raw) throw std::invalid_argument("'" + type + "' is not a DNA converter");
    made.release();
    std::shared_ptr<DnaConverterBehaviour> conv(raw);
    conv->setAssetName(name);
    conv->setDisplayValue(value<std::string>(j, "DisplayValue", ""));
    table[name] = conv;
    return conv;
}

/// Names a race refers to, kept until every file is read.
struct RaceRefs {
    std::string recipe;
    std::string pose;
    std::vector<std::string> ranges;
};
// Filled by LoadRecord and emptied by ResolveRaces. The key is the address of the race object,
// which the indexer keeps alive in between. One table serves the whole process and is cleared as a
// whole, so finish loading and resolving one indexer before starting on another.
std::map<RaceData*, RaceRefs>& pendingRaces() {
    static std::map<RaceData*, RaceRefs> pending;
    return pending;
}

} // namespace

// Everything that can go wrong inside the try block, from a missing file to a bad folder entry,
// leaves as one std::runtime_error with the index path in front, for example "avatar asset index
// <path>: not found".
std::vector<std::filesystem::path> AvatarAssetReader::ReadIndex(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / (std::string(ZELAssetIndexer::ResourceName) + ".index");
    std::vector<std::filesystem::path> folders;
    try {
        std::ifstream in(file);
        if (!in) throw std::runtime_error("not found");
        const Json j = Json::parse(in);
        if (j.at("type").get<std::string>() != "ZELAssetIndexer")
            throw std::invalid_argument("not a ZELAssetIndexer record");
        const Json& listed = j.at("folders");
        if (!listed.is_array()) throw std::invalid_argument("folders is not a list");
        for (const Json& f : listed) {
            // The test works on path components: "races/human" passes, while an absolute path, an
            // empty one or one with ".." anywhere is refused. That includes "a/../b", although it
            // would end up inside.
            const std::filesystem::path sub = f.get<std::string>();
            // Records live inside the avatar folder, whose relative mesh paths they use.
            const bool inside = !sub.empty() && sub.is_relative() &&
                                std::none_of(sub.begin(), sub.end(), [](const auto& p) { return p == ".."; });
            if (!inside)
                throw std::invalid_argument("folder '" + sub.string() + "' is not inside " + folder.string());
            // Checked here so that a missing folder is reported against the index that lists it,
            // rather than by the directory iterator in LoadFolder.
            if (!std::filesystem::is_directory(folder / sub))
                throw std::invalid_argument("folder '" + sub.string() + "' not found");
            folders.push_back(folder / sub);
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("avatar asset index " + file.string() + ": " + e.what());
    }
    return folders;
}

void AvatarAssetReader::LoadFolder(ZELAssetIndexer& indexer, const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder))
        throw std::runtime_error("avatar assets folder not found: " + folder.string());
    std::vector<std::filesystem::path> files;
    for (const auto& indexed : ReadIndex(folder))
        for (const auto& e : std::filesystem::recursive_directory_iterator(indexed))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Sorted, so the records load in the same order whatever the order of the listed folders;
    // a file under two listed folders loads once.
    std::sort(files.begin(), files.end());
    // std::unique drops only neighbouring duplicates, so it depends on the sort just before. With
    // "a" and "a/b" both listed, a/b/x.json is collected twice and kept once.
    files.erase(std::unique(files.begin(), files.end()), files.end());
    // The order decides which record wins: when two files hold the same type and name, the later
    // path replaces the earlier one in the indexer. The first failing file ends the load, and the
    // records before it stay registered.
    for (const auto& file : files) {
        try {
            std::ifstream in(file);
            LoadRecord(indexer, Json::parse(in), folder, std::filesystem::relative(file, folder).string());
        } catch (const std::exception& e) {
            throw std::runtime_error("avatar asset " + file.string() + ": " + e.what());
        }
    }
    // Must follow the loop, since a race in a.json may name a pose that is stored in z.json. It is
    // outside the try block, so its errors name the race and the missing asset.
    ResolveRaces(indexer);
}

// Members read with at are required and throw when absent; those read with value are optional.
// Each branch registers its asset as its last step, so a record that fails halfway never reaches
// the indexer. A new asset type needs a branch here and an AssetTypeName entry in the indexer's
// header.
void AvatarAssetReader::LoadRecord(ZELAssetIndexer& indexer, const Json& j,
                                   const std::filesystem::path& folder, const std::string& path) {
    const auto type = j.at("type").get<std::string>();
    if (type == "RaceData") {
        auto r = std::make_shared<RaceData>();
        r->raceName = j.at("raceName").get<std::string>();
        r->wardrobeSlots = value<std::vector<std::string>>(j, "wardrobeSlots", {});
        // Only the exact text "Generic" selects the generic target; any other text counts as
        // humanoid.
        r->zelTarget = value<std::string>(j, "zelTarget", "Humanoid") == "Generic" ? ZELTarget::Generic
                                                                                   : ZELTarget::Humanoid;
        r->raceHeight = value(j, "raceHeight", r->raceHeight);
        r->raceRadius = value(j, "raceRadius", r->raceRadius);
        r->raceMass = value(j, "raceMass", r->raceMass);
        r->crossCompatibleRaces = value<std::vector<std::string>>(j, "crossCompatibleRaces", {});
        r->defaultWardrobe = value<std::vector<std::string>>(j, "defaultWardrobe", {});
        // The empty array as fallback makes the loop run zero times for a race without converters.
        for (const Json& c : value<Json>(j, "dnaConverterList", Json::array()))
            r->dnaConverterList.push_back(converter(c));
        // Only names are kept at this point. An empty recipe or pose name means the race has none,
        // and ResolveRaces then leaves that field alone.
        pendingRaces()[r.get()] = {value<std::string>(j, "baseRaceRecipe", ""),
                                   value<std::string>(j, "TPose", ""),
                                   value<std::vector<std::string>>(j, "dnaRanges", {})};
        indexer.AddAsset(r->raceName, path, r);
    } else if (type == "ZelTPose") {
        auto p = std::make_shared<ZelTPose>();
        p->name = j.at("name").get<std::string>();
        // The bone list is required, though a bone needs only its name: without the other members
        // it has an empty parent, the default position, no rotation and unit scale. The humanInfo
        // list may be missing, but each entry in it needs both names.
        for (const Json& b : j.at("boneInfo"))
            p->boneInfo.push_back({b.at("name").get<std::string>(), value<std::string>(b, "parent", ""),
                                   value(b, "position", engine::Vector3{}),
                                   value(b, "rotation", engine::Quaternion::identity()),
                                   value(b, "scale", engine::Vector3::one())});
        for (const Json& h : value<Json>(j, "humanInfo", Json::array()))
            p->humanInfo.push_back(
                {h.at("boneName").get<std::string>(), h.at("humanName").get<std::string>()});
        indexer.AddAsset(p->name, path, p);
    } else if (type == "DNARangeAsset") {
        auto d = std::make_shared<DNARangeAsset>();
        d->name = j.at("name").get<std::string>();
        d->dnaConverterName = value<std::string>(j, "dnaConverterName", "");
        d->names = value<std::vector<std::string>>(j, "names", {});
        d->means = value<std::vector<float>>(j, "means", {});
        d->deviations = value<std::vector<float>>(j, "deviations", {});
        d->spreads = value<std::vector<float>>(j, "spreads", {});
        indexer.AddAsset(d->name, path, d);
    } else if (type == "SlotDataAsset") {
        auto s = std::make_shared<SlotDataAsset>();
        s->slotName = j.at("slotName").get<std::string>();
        s->meshFile = j.at("meshFile").get<std::string>();
        s->materialName = value<std::string>(j, "materialName", s->materialName);
        // Only its presence is checked here: the mesh is read when an avatar first uses it.
        const auto mesh = folder / s->meshFile;
        // The mesh path starts from the avatar folder and not from the record's own place, so
        // "meshes/a.glb" in races/x.json means <folder>/meshes/a.glb. Checking now makes a missing
        // mesh fail the load instead of the first use.
        if (!std::filesystem::is_regular_file(mesh))
            throw std::runtime_error("mesh file not found: " + mesh.string());
        s->SetMeshSource(mesh);
        indexer.AddAsset(s->slotName, path, s);
    } else if (type == "OverlayDataAsset") {
        auto o = std::make_shared<OverlayDataAsset>();
        o->overlayName = j.at("overlayName").get<std::string>();
        o->overlayType = value<std::string>(j, "overlayType", o->overlayType);
        o->textureList = value<std::vector<std::string>>(j, "textureList", {});
        o->rect = value(j, "rect", engine::Rect{});
        if (j.contains("colorData")) o->colorData = readColor(j.at("colorData"));
        indexer.AddAsset(o->overlayName, path, o);
    } else if (type == "ZELTextRecipe") {
        auto r = std::make_shared<ZELTextRecipe>();
        readTextRecipe(j, *r);
        indexer.AddAsset(r->name, path, r);
    } else if (type == "ZELWardrobeRecipe") {
        // The asset goes into the table of its own class, so a lookup for ZELTextRecipe does not
        // find a wardrobe recipe.
        auto r = std::make_shared<ZELWardrobeRecipe>();
        readTextRecipe(j, *r);
        r->Hides = value<std::vector<std::string>>(j, "Hides", {});
        indexer.AddAsset(r->name, path, r);
    } else if (type == "ZELWardrobeCollection") {
        auto r = std::make_shared<ZELWardrobeCollection>();
        readTextRecipe(j, *r);
        // These entries are appended, after whatever set the packed text has already given the
        // collection.
        for (const Json& w : value<Json>(j, "wardrobeSet", Json::array()))
            r->wardrobeSet.push_back({w.at("slot").get<std::string>(), w.at("recipe").get<std::string>()});
        indexer.AddAsset(r->name, path, r);
    } else if (type == "SharedColorTable") {
        auto t = std::make_shared<SharedColorTable>();
        t->name = j.at("name").get<std::string>();
        t->channelCount = value(j, "channelCount", t->channelCount);
        t->sharedColorName = value<std::string>(j, "sharedColorName", "");
        for (const Json& c : value<Json>(j, "colors", Json::array()))
            t->colors.push_back(readColor(c));
        indexer.AddAsset(t->name, path, t);
    } else if (type == "DynamicZELDnaAsset") {
        auto d = std::make_shared<DynamicZELDnaAsset>();
        d->name = j.at("name").get<std::string>();
        d->Names = value<std::vector<std::string>>(j, "Names", {});
        // The literal 0 also fixes the type that is read, a plain int.
        d->dnaTypeHash = value(j, "dnaTypeHash", 0);
        indexer.AddAsset(d->name, path, d);
    } else if (type == "AnimatorControllerAsset") {
        auto a = std::make_shared<AnimatorControllerAsset>();
        a->name = j.at("name").get<std::string>();
        a->clipFile = value<std::string>(j, "clipFile", "");
        a->controller = j.at("controller").get<engine::AnimatorController>();
        indexer.AddAsset(a->name, path, a);
    } else {
        // A .json file of another kind below an indexed folder therefore stops the whole load, so
        // keep unrelated JSON out of those folders.
        throw std::invalid_argument("unknown asset type '" + type + "'");
    }
}

// Swaps the parked names for shared pointers, so a race keeps the assets it uses alive. Running it
// again is harmless, as the table is empty by then and the races are skipped.
void AvatarAssetReader::ResolveRaces(ZELAssetIndexer& indexer) {
    auto& pending = pendingRaces();
    for (const auto& race : indexer.GetAllAssets<RaceData>()) {
        auto it = pending.find(race.get());
        if (it == pending.end()) continue;
        const RaceRefs& refs = it->second;
        // Passes a found asset straight through and throws for a null one, so that each assignment
        // below is both lookup and check. The parameter is auto because the three kinds of asset
        // have different pointer types.
        auto need = [&](auto asset, const std::string& what, const std::string& name) {
            if (!asset)
                throw std::runtime_error("race " + race->raceName + ": no " + what + " named '" + name + "'");
            return asset;
        };
        // The lookup searches the ZELTextRecipe table alone, so a base recipe has to be a record
        // of exactly that type.
        if (!refs.recipe.empty())
            race->baseRaceRecipe = need(indexer.GetAsset<ZELTextRecipe>(refs.recipe), "recipe", refs.recipe);
        if (!refs.pose.empty()) race->TPose = need(indexer.GetAsset<ZelTPose>(refs.pose), "pose", refs.pose);
        // Cleared first so that the list ends up with just the named ranges, in the order the
        // record gives them.
        race->dnaRanges.clear();
        for (const auto& n : refs.ranges)
            race->dnaRanges.push_back(need(indexer.GetAsset<DNARangeAsset>(n), "DNA range", n));
    }
    // This also drops the names of a race that was replaced by a later record of the same name,
    // which the loop above no longer meets.
    pending.clear();
}

} // namespace avatar
