/*
 * Answers the context interface, mostly by forwarding to the asset indexer that Indexer() picks,
 * with the template argument choosing the kind of asset searched. Slots and overlays take one more
 * step: makeSlot or makeOverlay wraps the asset found in a new SlotData or OverlayData. A missing
 * slot or overlay therefore raises an exception, while a missing race, DNA asset, controller or
 * recipe comes back as null. Nothing is cached here, so a lookup sees what the indexer holds at
 * that moment.
 */
#include "avatar/registry/ZELGlobalContext.h"

#include "avatar/core/ZELExceptions.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/core/ComponentRegistry.h"

namespace avatar {

// The variable exists so that its initialiser runs during static initialisation, which registers
// the component type under this string without a call from elsewhere in the file.
static const auto reg = engine::ComponentType<ZELGlobalContext>("ZELGlobalContext");

namespace {
// The failing name or hash is appended directly, hence the trailing space: hash 42 ends the
// message in "SlotDataAsset: 42".
const char* const SlotMissing = "ZELGlobalContext: Unable to find SlotDataAsset: ";
const char* const OverlayMissing = "ZELGlobalContext: Unable to find OverlayDataAsset: ";

// The null test comes first, so a SlotData is never built around a missing asset and callers can
// use the result untested. The key serves only the error message. Moving the asset gives up this
// function's own pointer, not the one the indexer holds.
SlotDataPtr makeSlot(SlotDataAssetPtr asset, const std::string& key) {
    if (!asset) throw ZELResourceNotFoundException(SlotMissing + key);
    return std::make_shared<SlotData>(std::move(asset));
}

// Keeps the same contract as makeSlot: a non-null overlay or an exception.
OverlayDataPtr makeOverlay(OverlayDataAssetPtr asset, const std::string& key) {
    if (!asset) throw ZELResourceNotFoundException(OverlayMissing + key);
    return std::make_shared<OverlayData>(std::move(asset));
}
} // namespace

// The choice is made anew on each call, so a change through SetIndexer applies to the very next
// request, and setting null returns to the process-wide indexer. The override is a raw pointer
// that is not owned here, so it must outlive its use.
ZELAssetIndexer& ZELGlobalContext::Indexer() {
    return override_ ? *override_ : ZELAssetIndexer::Instance();
}

// The handle is simply overwritten, so when several contexts run, the last one to reach its first
// frame becomes the current one.
void ZELGlobalContext::onFirstFrame() {
    instance = engine::Handle<ZELContextBase>(this);
}

// The index belongs to the indexer, not to this object, so the rebuild is felt by everything else
// that uses the same indexer.
void ZELGlobalContext::ValidateDictionaries() {
    Indexer().RebuildIndex();
}

RaceDataPtr ZELGlobalContext::HasRace(const std::string& name) {
    return Indexer().GetAsset<RaceData>(name);
}

RaceDataPtr ZELGlobalContext::HasRace(std::int32_t) {
    throw NotImplementedException();
}

// Does nothing: races are fetched from the indexer on demand, so there is no dictionary here whose
// key would need preparing.
void ZELGlobalContext::EnsureRaceKey(const std::string&) {}

// Same result as HasRace, including null rather than an exception for an unknown name.
RaceDataPtr ZELGlobalContext::GetRace(const std::string& name) {
    return HasRace(name);
}

RaceDataPtr ZELGlobalContext::GetRace(std::int32_t) {
    throw NotImplementedException("GetRace(int nameHash)");
}

RaceDataPtr ZELGlobalContext::GetRaceWithUpdate(std::int32_t, bool) {
    throw NotImplementedException("ZELGlobalContext.GetRaceWithUpdate");
}

std::vector<RaceDataPtr> ZELGlobalContext::GetAllRaces() {
    return Indexer().GetAllAssets<RaceData>();
}

void ZELGlobalContext::AddRace(RaceDataPtr race) {
    // The name is read from the race itself, so null has to be filtered out first; it is ignored
    // without an error.
    if (race) Indexer().AddAsset(race->raceName, "", race, false);
}

SlotDataPtr ZELGlobalContext::InstantiateSlot(const std::string& name) {
    return makeSlot(Indexer().GetAsset<SlotDataAsset>(name), name);
}

// Only the hash is known here, so a failure reports it as a decimal number instead of a name.
SlotDataPtr ZELGlobalContext::InstantiateSlot(std::int32_t nameHash) {
    return makeSlot(Indexer().GetAsset<SlotDataAsset>(nameHash), std::to_string(nameHash));
}

// Builds on the overload without a list, so a missing asset throws before the overlay list is
// touched and the slot is never null below.
SlotDataPtr ZELGlobalContext::InstantiateSlot(const std::string& name, OverlayListPtr overlayList) {
    SlotDataPtr slot = InstantiateSlot(name);
    slot->SetOverlayList(std::move(overlayList));
    return slot;
}

SlotDataPtr ZELGlobalContext::InstantiateSlot(std::int32_t nameHash, OverlayListPtr overlayList) {
    SlotDataPtr slot = InstantiateSlot(nameHash);
    slot->SetOverlayList(std::move(overlayList));
    return slot;
}

bool ZELGlobalContext::HasSlot(const std::string& name) {
    return Indexer().HasAsset<SlotDataAsset>(name);
}
bool ZELGlobalContext::HasSlot(std::int32_t nameHash) {
    return Indexer().HasAsset<SlotDataAsset>(nameHash);
}

void ZELGlobalContext::AddSlotAsset(SlotDataAssetPtr slot) {
    if (slot) Indexer().AddAsset(slot->slotName, "", slot, false);
}

bool ZELGlobalContext::HasOverlay(const std::string& name) {
    return Indexer().HasAsset<OverlayDataAsset>(name);
}
bool ZELGlobalContext::HasOverlay(std::int32_t nameHash) {
    return Indexer().HasAsset<OverlayDataAsset>(nameHash);
}

OverlayDataPtr ZELGlobalContext::InstantiateOverlay(const std::string& name) {
    return makeOverlay(Indexer().GetAsset<OverlayDataAsset>(name), name);
}

OverlayDataPtr ZELGlobalContext::InstantiateOverlay(std::int32_t nameHash) {
    return makeOverlay(Indexer().GetAsset<OverlayDataAsset>(nameHash), std::to_string(nameHash));
}

OverlayDataPtr ZELGlobalContext::InstantiateOverlay(const std::string& name, engine::Color color) {
    OverlayDataPtr overlay = InstantiateOverlay(name);
    // The overlay needs no null test, because makeOverlay has already thrown if the asset was
    // missing.
    overlay->colorData->setColor(color);
    return overlay;
}

OverlayDataPtr ZELGlobalContext::InstantiateOverlay(std::int32_t nameHash, engine::Color color) {
    OverlayDataPtr overlay = InstantiateOverlay(nameHash);
    overlay->colorData->setColor(color);
    return overlay;
}

void ZELGlobalContext::AddOverlayAsset(OverlayDataAssetPtr overlay) {
    if (overlay) Indexer().AddAsset(overlay->overlayName, "", overlay, false);
}

std::vector<DynamicZELDnaAssetPtr> ZELGlobalContext::GetAllDNA() {
    return Indexer().GetAllAssets<DynamicZELDnaAsset>();
}

DynamicZELDnaAssetPtr ZELGlobalContext::GetDNA(const std::string& Name) {
    return Indexer().GetAsset<DynamicZELDnaAsset>(Name);
}

AnimatorControllerAssetPtr ZELGlobalContext::GetAnimatorController(const std::string& Name) {
    return Indexer().GetAsset<AnimatorControllerAsset>(Name);
}

std::vector<AnimatorControllerAssetPtr> ZELGlobalContext::GetAllAnimatorControllers() {
    return Indexer().GetAllAssets<AnimatorControllerAsset>();
}

// Registers the recipe under its own name; null is dropped silently, as in the other Add calls.
void ZELGlobalContext::AddRecipe(ZELTextRecipePtr recipe) {
    if (recipe) Indexer().AddAsset<ZELTextRecipe>(recipe->name, "", recipe, false);
}

bool ZELGlobalContext::HasRecipe(const std::string& Name) {
    return Indexer().HasAsset<ZELWardrobeRecipe>(Name) || Indexer().HasAsset<ZELWardrobeCollection>(Name);
}

bool ZELGlobalContext::CheckRecipeAvailability(const std::string& recipeName) {
    return Indexer().HasAsset<ZELWardrobeRecipe>(recipeName);
}

// The order settles a name clash: if a wardrobe recipe and a collection share a name, the recipe
// is returned and the collection is not looked up. If neither exists the result is null.
ZELTextRecipePtr ZELGlobalContext::GetRecipe(const std::string& filename, bool) {
    if (auto r = Indexer().GetAsset<ZELWardrobeRecipe>(filename)) return r;
    return Indexer().GetAsset<ZELWardrobeCollection>(filename);
}

// Returns the very object GetRecipe finds, only typed as its base class, so null passes through
// too.
std::shared_ptr<ZELRecipeBase> ZELGlobalContext::GetBaseRecipe(const std::string& filename,
                                                               bool dynamicallyAdd) {
    return GetRecipe(filename, dynamicallyAdd);
}

std::string ZELGlobalContext::GetCharacterRecipe(const std::string&) {
    return {};
}

std::vector<std::string> ZELGlobalContext::GetRecipeFiles() {
    return {};
}

// This and the two race-slot queries below pass on the indexer's answer unchanged, so any grouping
// or filtering by race is decided there.
std::map<std::string, std::vector<ZELTextRecipePtr>>
ZELGlobalContext::GetRecipes(const std::string& raceName) {
    return Indexer().GetRecipes(raceName);
}

std::vector<std::string> ZELGlobalContext::GetRecipeNamesForRaceSlot(const std::string& race,
                                                                     const std::string& slot) {
    return Indexer().GetRecipeNamesForRaceSlot(race, slot);
}

std::vector<std::shared_ptr<ZELRecipeBase>> ZELGlobalContext::GetRecipesForRaceSlot(const std::string& race,
                                                                                    const std::string& slot) {
    return Indexer().GetRecipesForRaceSlot(race, slot);
}

} // namespace avatar
