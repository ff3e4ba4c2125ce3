/*
 * Turns a race, worn wardrobe recipes, shared colours and DNA into one merged recipe, and converts
 * that state to and from definitions and packed recipe text. The loaders and slot setters only
 * edit the wishes: the race name, wardrobe_, characterColors and predefinedDNA. BuildCharacter
 * then unpacks the race's base recipe, merges the worn items, writes DNA and colours into zelData
 * and marks it dirty. buildStarted_ decides whether a definition is applied at once or kept until
 * onFirstFrame. The race name has to be set before slots are filled, because SetSlot tests each
 * item against it.
 */
#include "avatar/definition/DynamicCharacterAvatar.h"

#include "avatar/core/PackedRecipeText.h"
#include "avatar/core/RecipeUnpacker.h"
#include "avatar/core/ZELContextBase.h"
#include "avatar/core/ZELPackedRecipeBase.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace avatar {

namespace {

// Scales each byte to 0..1. For example 0xFF3366CC gives red 51/255 = 0.2, green 0.4, blue 0.8 and
// alpha 1.
engine::Color toColor(std::uint32_t packed) {
    const engine::Color32 c = ColorDef::ToColor(packed);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Flattens all DNA sets into one map by name. When two sets use the same name, the value of the
// later set stays.
std::map<std::string, float> dnaValues(const ZELRecipe& recipe) {
    std::map<std::string, float> out;
    for (ZELDnaBase* set : recipe.GetAllDna()) {
        const auto names = set->Names();
        for (int i = 0; i < set->Count(); ++i)
            out[names[static_cast<size_t>(i)]] = set->GetValue(i);
    }
    return out;
}

// Writes the value into every set that has the name. A name the recipe does not have is ignored,
// so DNA carried over from another race simply drops out.
void setDnaValue(ZELRecipe& recipe, const std::string& name, float value) {
    for (ZELDnaBase* set : recipe.GetAllDna()) {
        const auto names = set->Names();
        for (int i = 0; i < set->Count(); ++i)
            if (names[static_cast<size_t>(i)] == name) set->SetValue(i, value);
    }
}

} // namespace

void to_json(nlohmann::json& j, const RaceSetter& r) {
    j = r.name;
}

// Reads only the name and leaves owner_ alone, so a setter that belongs to an avatar can still
// resolve its race afterwards. JSON that is not a string throws.
void from_json(const nlohmann::json& j, RaceSetter& r) {
    r.name = j.get<std::string>();
}

// Looks the race up again on each call, so changing the name is enough to change the race. Null
// means no name, no owner, or whatever the context returns for a name it cannot resolve.
RaceDataPtr RaceSetter::data() const {
    if (name.empty() || !owner_) return nullptr;
    return owner_->Context().GetRace(name);
}

DynamicCharacterAvatar::DynamicCharacterAvatar() {
    activeRace.owner_ = this;
}

// Later steps override earlier ones: loadString, then a definition queued before the first frame,
// then the preload recipes, which replace items already in their slots. The race's default
// wardrobe is used only when no definition was queued and nothing is worn yet.
void DynamicCharacterAvatar::onFirstFrame() {
    Initialize();
    // Must be set before the loads below. Otherwise LoadAvatarDefinition would queue the
    // definition again instead of applying it.
    buildStarted_ = true;
    if (!loadString.empty()) LoadAvatarDefinition(loadString, false, true);
    if (pendingDefinition_) {
        AvatarDefinition adf = std::move(*pendingDefinition_);
        pendingDefinition_.reset();
        // ResetDNA is false because a requested reset was already done when the definition was
        // queued. Resetting here would also drop DNA preloaded since then.
        LoadAvatarDefinition(adf, pendingLoadDefaultWardrobe_, false);
    } else if (preloadWardrobeRecipes.loadDefaultRecipes && wardrobe_.empty()) {
        LoadDefaultWardrobe();
    }
    for (const auto& item : preloadWardrobeRecipes.recipes) {
        // A recipe set directly wins; the name is looked up only when there is none.
        ZELTextRecipePtr r = item._recipe;
        if (!r && !item._recipeName.empty()) r = Context().GetRecipe(item._recipeName, false);
        if (r) SetSlot(r);
    }
    BuildCharacter(false, false);
}

// Takes over a finished recipe instead of assembling one. The race name follows the recipe's race,
// so later SetSlot and ChangeRace calls test against the right race; a recipe without a race
// leaves the name as it was.
void DynamicCharacterAvatar::Load(const ZELRecipe& zelRecipe,
                                  const std::vector<std::shared_ptr<ZELTextRecipe>>& zelAdditionalRecipes) {
    buildStarted_ = true;
    if (zelRecipe.raceData) activeRace.name = zelRecipe.raceData->raceName;
    ZELAvatarBase::Load(zelRecipe, zelAdditionalRecipes);
}

// Goes through SetSlot, so defaults the race cannot wear are skipped. Nothing is cleared first: a
// default replaces the item in its own slot and leaves the others.
void DynamicCharacterAvatar::LoadDefaultWardrobe() {
    RaceDataPtr race = activeRace.data();
    if (!race) return;
    for (const auto& name : race->defaultWardrobe)
        if (ZELTextRecipePtr r = Context().GetRecipe(name, false)) SetSlot(r);
}

// Builds the recipe from scratch each time, so edits made directly to the old recipe are lost
// unless the caller saves them, as BuildCharacter does for DNA. Needs zelData to exist, which is
// why BuildCharacter calls Initialize first.
void DynamicCharacterAvatar::assembleRecipe() {
    RaceDataPtr race = activeRace.data();
    ZELRecipe recipe;
    if (race && race->baseRaceRecipe)
        recipe =
            RecipeUnpacker::Unpack(race->baseRaceRecipe->recipeString, Context(), race->baseRaceRecipe->name);
    // Comes after the unpacking because that assignment replaces the whole recipe, including any
    // race set earlier.
    recipe.SetRace(race);

    // Worn items in the race's slot order, then any others.
    std::vector<ZELTextRecipePtr> worn;
    // The order matters because garments merged later lie over earlier ones on a shared slot.
    if (race)
        for (const auto& slot : race->wardrobeSlots)
            if (auto it = wardrobe_.find(slot); it != wardrobe_.end()) worn.push_back(it->second);
    for (const auto& [slot, r] : wardrobe_)
        if (std::find(worn.begin(), worn.end(), r) == worn.end()) worn.push_back(r);

    // Runs before any garment is merged, so Hides takes slots from the base recipe only. A slot of
    // the same name brought by a worn item is still added below.
    for (const auto& r : worn)
        if (auto* w = dynamic_cast<ZELWardrobeRecipe*>(r.get()))
            for (const auto& hidden : w->Hides)
                recipe.RemoveSlot(hidden);
    // An item's slot that the avatar has already (a garment painted on the body) lays the item's
    // overlays over the slot's own, so every slot sharing that overlay list (the torso's with
    // the hands, legs and feet) shows it, and garments on one slot stack. Replacing the slot
    // instead would leave the slots sharing its list in the base's overlays and drop the
    // garments of earlier items. Other slots join the recipe.
    for (const auto& r : worn)
        recipe.Merge(RecipeUnpacker::Unpack(r->recipeString, Context(), r->name), true);
    // Fills in missing DNA before the preload values are written, since setDnaValue can only
    // change names that are already there.
    recipe.EnsureAllDNAPresent();
    for (const auto& v : predefinedDNA.PreloadValues)
        setDnaValue(recipe, v.Name, v.Value);
    zelData->zelRecipe = std::move(recipe);
}

// Body colours are told apart from wardrobe colours by name alone: those the race's base recipe
// shares. A null race, or one without a base recipe, gives an empty list, and then every colour
// counts as a wardrobe colour.
std::vector<std::string> DynamicCharacterAvatar::BodyColorNames(const RaceDataPtr& race) {
    std::vector<std::string> names;
    if (!race || !race->baseRaceRecipe) return names;
    for (const auto& c :
         RecipeUnpacker::Unpack(race->baseRaceRecipe->recipeString, Context(), race->baseRaceRecipe->name)
             .sharedColors)
        if (c) names.push_back(c->name);
    return names;
}

// RestoreDNA carries the current DNA values over into the new recipe. Pass false after loading new
// DNA into predefinedDNA, because the kept values are written last and would overwrite it.
void DynamicCharacterAvatar::BuildCharacter(bool RestoreDNA, bool skipBundleCheck) {
    (void)skipBundleCheck; // every asset is local; there are no bundles to wait for
    buildStarted_ = true;
    std::map<std::string, float> kept;
    // Read before assembleRecipe replaces the recipe these values live in.
    if (RestoreDNA && zelData) kept = dnaValues(zelData->zelRecipe);
    Initialize();
    // Without a race the previous recipe stays in place and no listener is told.
    if (!activeRace.data()) {
        engine().log().warning("DynamicCharacterAvatar: race \"" + activeRace.name + "\" not found for " +
                               sceneObject().name);
        return;
    }
    assembleRecipe();
    for (const auto& [name, value] : kept)
        setDnaValue(zelData->zelRecipe, name, value);
    // Runs before RecipeUpdated, so listeners get a recipe that already has the avatar's colours.
    // The dirty flags are raised last, after listeners have had their chance to change it.
    UpdateColors(false);
    RecipeUpdated->Invoke(*zelData);
    ApplyAnimationController();
    zelData->Dirty(true, true, true);
}

// The avatar's own controller wins, then the first entry for the active race, then the common
// default.
std::string DynamicCharacterAvatar::SelectedAnimationController() const {
    if (!animationController.empty()) return animationController;
    for (const RaceAnimator& a : raceAnimationControllers.animators)
        if (a.raceName == activeRace.name) return a.animatorControllerName;
    return raceAnimationControllers.defaultAnimationController;
}

// Marks the existing recipe for an update without assembling it again. Changed slots or preload
// DNA need BuildCharacter instead.
void DynamicCharacterAvatar::ForceUpdate(bool DnaDirty, bool TextureDirty, bool MeshDirty) {
    if (!zelData) throw engine::EngineError("ForceUpdate: " + sceneObject().name + " has not been built");
    zelData->Dirty(DnaDirty, TextureDirty, MeshDirty);
}

// A null recipe means the avatar's current one. When sets share a name, the setter for the last
// set is returned. Each setter is made on a set of this recipe, so fetch the map again after
// BuildCharacter, which installs a new recipe.
std::map<std::string, DnaSetter> DynamicCharacterAvatar::GetDNA(ZELRecipe* recipe) {
    if (!recipe) {
        if (!zelData) throw engine::EngineError("GetDNA: " + sceneObject().name + " has not been built");
        recipe = &zelData->zelRecipe;
    }
    std::map<std::string, DnaSetter> out;
    for (ZELDnaBase* set : recipe->GetAllDna()) {
        const auto names = set->Names();
        for (int i = 0; i < set->Count(); ++i) {
            const std::string& n = names[static_cast<size_t>(i)];
            out.insert_or_assign(n, DnaSetter(n, set->GetValue(i), i, *set, set->TypeName()));
        }
    }
    return out;
}

std::vector<ZELDnaBase*> DynamicCharacterAvatar::GetAllDNA() {
    if (!zelData) throw engine::EngineError("GetAllDNA: " + sceneObject().name + " has not been built");
    return zelData->zelRecipe.GetAllDna();
}

// Before the first build only the name changes and the options have no effect. Afterwards an
// unknown race is refused with a warning before anything is touched, while "None Set" empties the
// name and the build at the end stops with its own warning.
void DynamicCharacterAvatar::ChangeRace(const std::string& racename, int customChangeRaceOptions) {
    const int options =
        customChangeRaceOptions == useDefaults ? defaultChangeRaceOptions : customChangeRaceOptions;
    const std::string name = racename == "None Set" ? "" : racename;
    if (!buildStarted_) {
        activeRace.name = name;
        return;
    }
    const RaceDataPtr newRace = name.empty() ? nullptr : Context().GetRace(name);
    if (!name.empty() && !newRace) {
        engine().log().warning("ChangeRace: no race called " + name);
        return;
    }
    // Fetched before the name changes, since data() resolves whatever name is current.
    const RaceDataPtr oldRace = activeRace.data();
    activeRace.name = name;
    if (options & keepWardrobe) {
        std::vector<ZELTextRecipePtr> items;
        for (const auto& [slot, r] : wardrobe_)
            items.push_back(r);
        // Cleared and refilled through SetSlot so that each item is tested against the new race.
        wardrobe_.clear();
        for (const auto& r : items)
            SetSlot(r); // what the new race cannot wear falls away
    } else {
        ClearSlots();
        LoadDefaultWardrobe();
    }
    // Drops the body colours of both races. UpdateColors then finds no stored colour for them and
    // adopts those of the new base recipe; wardrobe colours stay.
    if (!(options & keepBodyColors)) {
        std::vector<std::string> body = BodyColorNames(oldRace);
        for (auto& n : BodyColorNames(newRace))
            body.push_back(std::move(n));
        std::erase_if(characterColors, [&](const OverlayColorDataPtr& c) {
            return std::find(body.begin(), body.end(), c->name) != body.end();
        });
    }
    // Both halves are needed: the preload values would otherwise be written by assembleRecipe, and
    // the live ones restored by BuildCharacter.
    if (!(options & keepDNA)) predefinedDNA.PreloadValues.clear();
    BuildCharacter((options & keepDNA) != 0, false);
}

// Changes only the wardrobe map; the item shows after the next BuildCharacter. For a collection
// each member is tried by itself, and true is returned even if some members are missing or do not
// fit.
bool DynamicCharacterAvatar::SetSlot(const ZELTextRecipePtr& utr) {
    if (!utr) return false;
    if (auto* collection = dynamic_cast<ZELWardrobeCollection*>(utr.get())) {
        for (const auto& ws : collection->wardrobeSet)
            if (ZELTextRecipePtr r = Context().GetRecipe(ws.recipe, false)) SetSlot(r);
        return true;
    }
    if (utr->wardrobeSlot == "None") return false;
    const auto& races = utr->compatibleRaces;
    // An item that lists no races fits all, and an avatar without a race accepts all. If an item
    // lists only race A and the active race is B, it is accepted only when B's data says it is
    // cross-compatible with A.
    bool ok = activeRace.name.empty() || races.empty() ||
              std::find(races.begin(), races.end(), activeRace.name) != races.end();
    if (!ok)
        if (RaceDataPtr race = activeRace.data())
            ok = std::any_of(races.begin(), races.end(),
                             [&](const std::string& r) { return race->IsCrossCompatibleWith(r); });
    if (!ok) return false;
    // One item per slot: an earlier item in the slot is replaced.
    wardrobe_[utr->wardrobeSlot] = utr;
    return true;
}

// Clearing an empty slot is harmless. The avatar keeps its look until the next build.
void DynamicCharacterAvatar::ClearSlot(const std::string& ws) {
    wardrobe_.erase(ws);
}

void DynamicCharacterAvatar::ClearSlots(const std::vector<std::string>& slotsToClear) {
    for (const auto& s : slotsToClear)
        ClearSlot(s);
}

void DynamicCharacterAvatar::ClearSlots() {
    wardrobe_.clear();
}

std::string DynamicCharacterAvatar::GetWardrobeItemName(const std::string& SlotName) const {
    auto it = wardrobe_.find(SlotName);
    return it == wardrobe_.end() ? "" : it->second->name;
}

std::map<std::string, std::vector<ZELTextRecipePtr>> DynamicCharacterAvatar::AvailableRecipes() {
    return Context().GetRecipes(activeRace.name);
}

// Albedo goes into the mask of channel 0, metallic and gloss into the additive part of channel 2.
// Metallic 0.5, 0.5, 0.5 with gloss 0.3 becomes 0.5, 0.5, 0.5, 0.3, so the alpha of MetallicRGB is
// not used.
void DynamicCharacterAvatar::SetColor(const std::string& SharedColorName, engine::Color AlbedoColor,
                                      engine::Color MetallicRGB, float Gloss, bool UpdateTexture) {
    auto c = std::make_shared<OverlayColorData>(3);
    c->channelMask[0] = AlbedoColor;
    c->channelAdditiveMask[2] = {MetallicRGB.r, MetallicRGB.g, MetallicRGB.b, Gloss};
    SetColor(SharedColorName, c, UpdateTexture);
}

// Stores the given object itself and renames it. Passing one object under two names would
// therefore rename the first entry too; give each name its own object.
void DynamicCharacterAvatar::SetColor(const std::string& Name, OverlayColorDataPtr colorData,
                                      bool UpdateTexture) {
    if (!colorData) return;
    colorData->name = Name;
    auto it = std::find_if(characterColors.begin(), characterColors.end(),
                           [&](const auto& c) { return c->name == Name; });
    if (it != characterColors.end())
        *it = colorData;
    else
        characterColors.push_back(colorData);
    // Before zelData exists the colour is only stored, and BuildCharacter applies it later.
    if (UpdateTexture && zelData) {
        UpdateColors(false);
        zelData->Dirty(false, true, false);
    }
}

// With Update the rebuild brings back the recipe's own colour if the recipe shares that name, and
// UpdateColors stores it again. Without Update the current recipe keeps the cleared colour until
// it is built anew.
void DynamicCharacterAvatar::ClearColor(const std::string& Name, bool Update) {
    std::erase_if(characterColors, [&](const auto& c) { return c->name == Name; });
    if (Update) BuildCharacter(true, false);
}

OverlayColorDataPtr DynamicCharacterAvatar::GetColor(const std::string& Name) const {
    for (const auto& c : characterColors)
        if (c->name == Name) return c;
    return nullptr;
}

// Works both ways: a stored colour overwrites the recipe's shared colour of the same name, and a
// shared colour the avatar does not know yet is added to characterColors. Stored colours the
// recipe does not share are left alone.
void DynamicCharacterAvatar::UpdateColors(bool triggerDirty) {
    if (!zelData) throw engine::EngineError("UpdateColors: " + sceneObject().name + " has not been built");
    for (const auto& shared : zelData->zelRecipe.sharedColors) {
        if (!shared || shared->name.empty()) continue;
        if (OverlayColorDataPtr mine = GetColor(shared->name)) {
            shared->channelMask = mine->channelMask;
            shared->channelAdditiveMask = mine->channelAdditiveMask;
        } else {
            // A copy, so that editing the avatar's colour does not change the recipe before the
            // next UpdateColors.
            characterColors.push_back(std::make_shared<OverlayColorData>(*shared));
        }
    }
    if (triggerDirty) zelData->Dirty(false, true, false);
}

// Reads DNA from the live recipe once there is one, so edits made through GetDNA are included;
// before that the preload values stand in and no defaults are skipped. All three sections are set
// even when empty. A DNA value too large for DnaDef's fixed point throws.
AvatarDefinition DynamicCharacterAvatar::GetAvatarDefinition(bool skipRaceDefaults) {
    AvatarDefinition adf;
    adf.RaceName = activeRace.name;
    std::vector<std::string> names;
    for (const auto& [slot, r] : wardrobe_)
        names.push_back(r->name);
    adf.Wardrobe = names;
    std::vector<OverlayColorData> colors;
    for (const auto& c : characterColors)
        colors.push_back(*c);
    adf.SetColors(colors);

    std::map<std::string, float> base;
    RaceDataPtr race = activeRace.data();
    if (skipRaceDefaults && race && race->baseRaceRecipe) {
        ZELRecipe baseRecipe =
            RecipeUnpacker::Unpack(race->baseRaceRecipe->recipeString, Context(), race->baseRaceRecipe->name);
        // The base gets the same race and filled-in DNA as in assembleRecipe, so that values the
        // base recipe leaves out can be recognised as defaults too.
        baseRecipe.SetRace(race);
        baseRecipe.EnsureAllDNAPresent();
        base = dnaValues(baseRecipe);
    }
    std::vector<DnaDef> dna;
    if (zelData) {
        for (const auto& [name, value] : dnaValues(zelData->zelRecipe)) {
            auto it = base.find(name);
            // Compares the unrounded floats exactly. With a base value of 0.5, a current 0.5 is
            // left out and 0.62 is written as 6200.
            if (skipRaceDefaults && it != base.end() && it->second == value) continue;
            dna.emplace_back(name, value);
        }
    } else {
        for (const auto& v : predefinedDNA.PreloadValues)
            dna.emplace_back(v.Name, v.Value);
    }
    adf.Dna = dna;
    return adf;
}

std::string DynamicCharacterAvatar::GetAvatarDefinitionString(bool skipDefaults) {
    return GetAvatarDefinition(skipDefaults).ToJSONString();
}

// Replaces the wardrobe, but keeps the race when RaceName is empty and keeps colours the
// definition does not mention. It does not build: once started, follow it with
// BuildCharacter(false, ...), since restoring DNA would put old values over the loaded ones.
void DynamicCharacterAvatar::LoadAvatarDefinition(const AvatarDefinition& adf, bool loadDefaultWardrobe,
                                                  bool ResetDNA) {
    // Everything that can refuse the definition comes first, so a refused one changes nothing.
    adf.Validate();
    // Only one definition is kept; a second call before the first frame replaces it. The DNA reset
    // happens now, so preload values set after this call survive.
    if (!buildStarted_) {
        pendingDefinition_ = adf;
        pendingLoadDefaultWardrobe_ = loadDefaultWardrobe;
        if (ResetDNA) predefinedDNA.PreloadValues.clear();
        return;
    }
    ZELContextBase& context = Context();
    if (!adf.RaceName.empty()) activeRace.name = adf.RaceName;
    for (const auto& def : adf.Colors.value_or(std::vector<SharedColorDef>{})) {
        OverlayColorDataPtr c = GetColor(def.name);
        if (!c) {
            c = std::make_shared<OverlayColorData>(def.count);
            c->name = def.name;
            characterColors.push_back(c);
        }
        // The definition lists only non-default channels, so the old channel values have to be
        // reset before the listed ones are written.
        c->EnsureChannels(def.count);
        c->Reset();
        for (const auto& ch : def.channels) {
            // Validate checks the count and the channel numbers separately, so a channel may lie
            // past the count: with count 1 and chan 2 the colour grows to 3 channels before index
            // 2 is written.
            c->EnsureChannels(ch.chan + 1);
            c->channelMask[static_cast<size_t>(ch.chan)] = toColor(ch.mCol);
            c->channelAdditiveMask[static_cast<size_t>(ch.chan)] = toColor(ch.aCol);
        }
    }
    ClearSlots();
    // Defaults go on first so that a listed item takes over its slot. Listed names without a
    // recipe are skipped.
    if (loadDefaultWardrobe) LoadDefaultWardrobe();
    for (const auto& name : adf.Wardrobe.value_or(std::vector<std::string>{}))
        if (ZELTextRecipePtr r = context.GetRecipe(name, false)) SetSlot(r);
    if (ResetDNA) predefinedDNA.PreloadValues.clear();
    // Values only wait here until assembleRecipe writes them into the recipe; val 6200 arrives as
    // 0.62.
    for (const auto& d : adf.Dna.value_or(std::vector<DnaDef>{}))
        predefinedDNA.AddDNA(d.Name, d.Value());
}

// Text starting with "AA*" is read as the compressed form with line feeds as separators,
// everything else as JSON. Parsing finishes before anything is applied, so malformed text throws
// and leaves the avatar as it was.
void DynamicCharacterAvatar::LoadAvatarDefinition(const std::string& adfstring, bool loadDefaultWardrobe,
                                                  bool ResetDNA) {
    const AvatarDefinition adf = adfstring.rfind("AA*", 0) == 0
                                     ? AvatarDefinition::FromCompressedString(adfstring, '\n')
                                     : AvatarDefinition::FromJSONString(adfstring);
    LoadAvatarDefinition(adf, loadDefaultWardrobe, ResetDNA);
}

// Adds copies of stored colours the recipe does not share yet, so they are written out with it.
// Shared colours already there are not updated.
void DynamicCharacterAvatar::EnsureSharedColors() {
    if (!zelData) return;
    ZELRecipe& recipe = zelData->zelRecipe;
    for (const auto& c : characterColors)
        if (c && !c->name.empty() && !recipe.GetSharedColor(c->name))
            recipe.sharedColors.push_back(std::make_shared<OverlayColorData>(*c));
}

std::string DynamicCharacterAvatar::GetCurrentRecipe(bool backwardsCompatible) {
    // What the writing may change, put back afterwards. Worn collections are applied as their
    // recipes (SetSlot), so the wardrobe map holds every worn recipe and no collection to clear.
    const auto wardrobe = wardrobe_;
    std::vector<OverlayColorDataPtr> shared;
    if (zelData) shared = zelData->zelRecipe.sharedColors;
    // Comes after the list was saved, since this call appends to it.
    if (ensureSharedColors) EnsureSharedColors();

    AvatarRecipeSource source;
    source.race = activeRace.name;
    source.recipe = zelData ? &zelData->zelRecipe : nullptr;
    source.wardrobeRecipes = &wardrobe_;
    source.animatorController = animationController;
    const std::string text = backwardsCompatible
                                 ? PackedRecipeText::ToText(PackedRecipeText::MakeUniversalPackRecipe(source))
                                 : PackedRecipeText::ToText(PackedRecipeText::MakeDCSPackRecipe(
                                       source, "DynamicCharacterAvatar",
                                       saveDNA | saveWardrobe | saveColors | saveAnimator, engine().log()));

    if (ensureSharedColors && zelData) {
        // Takes the added colours out again. UpdateColors then copies the avatar's colours into
        // the shared ones that remain.
        zelData->zelRecipe.sharedColors = std::move(shared);
        UpdateColors(false);
    }
    wardrobe_ = wardrobe;
    return text;
}

void DynamicCharacterAvatar::LoadFromRecipeString(const std::string& settingsToLoad, int customLoadOptions,
                                                  bool ClearWardrobe) {
    using namespace LoadOptions;
    // useDefaults stands for the avatar's own defaultLoadOptions; any other value replaces them
    // completely.
    const int options =
        customLoadOptions == LoadOptions::useDefaults ? defaultLoadOptions : customLoadOptions;
    // Everything that can refuse the text comes first, so a refused one changes nothing.
    ZELContextBase& context = Context();
    const DCSUniversalPackRecipe pack = PackedRecipeText::PackedLoadDCS(&context, settingsToLoad);
    if (!pack.race || pack.race->empty()) {
        engine().log().devWarning(
            "The sent recipe did not have an assigned Race. Avatar could not be created from the recipe");
        return;
    }
    const std::vector<ZELDnaPtr> dna = ZELPackedRecipeBase::UnPackDNA(pack.packedDna, context);
    std::vector<OverlayColorDataPtr> colors;
    if (pack.fColors) {
        // The shared colours are the first entries of the colour table: with a count of 2 and a
        // table of 5, entries 0 and 1 are read. A count beyond the table would index past its end.
        if (pack.sharedColorCount < 0 ||
            static_cast<std::size_t>(pack.sharedColorCount) > pack.fColors->size())
            throw std::invalid_argument(
                "packed recipe text: sharedColorCount " + std::to_string(pack.sharedColorCount) +
                " is outside the colour table of " + std::to_string(pack.fColors->size()));
        for (std::int32_t i = 0; i < pack.sharedColorCount; ++i) {
            colors.push_back(std::make_shared<OverlayColorData>());
            (*pack.fColors)[static_cast<std::size_t>(i)].SetOverlayColorData(*colors.back());
        }
    }
    // Body colours are those the race's base recipe shares; the wardrobe brings the others.
    std::vector<std::string> body;
    // activeRace still holds the old race here, so when the race is to be loaded too, the body
    // colours must come from the race in the text.
    if (options & (loadBodyColors | loadWardrobeColors))
        body = BodyColorNames((options & loadRace) ? context.GetRace(*pack.race) : activeRace.data());
    std::vector<ZELTextRecipePtr> wardrobe;
    for (const WardrobeSettings& w : pack.wardrobeSet)
        if (!w.recipe.empty())
            if (ZELTextRecipePtr r = context.GetRecipe(w.recipe, false)) wardrobe.push_back(r);

    // Set before the slots are filled, because SetSlot checks compatibility with the active race.
    if (options & loadRace) activeRace.name = *pack.race;
    if (options & loadDNA) {
        predefinedDNA.PreloadValues.clear();
        for (const auto& set : dna) {
            const auto names = set->Names();
            for (int i = 0; i < set->Count(); ++i)
                predefinedDNA.AddDNA(names[static_cast<std::size_t>(i)], set->GetValue(i));
        }
    }
    // Independent of loadWardrobe: without clearing, loaded items replace those in their own slots
    // and the rest stay on.
    if (ClearWardrobe) ClearSlots();
    if (options & loadWardrobe)
        for (const auto& r : wardrobe)
            SetSlot(r);
    for (const auto& c : colors) {
        const bool isBody = std::find(body.begin(), body.end(), c->name) != body.end();
        // No texture update per colour; the build below applies them together.
        if (options & (isBody ? loadBodyColors : loadWardrobeColors)) SetColor(c->name, c, false);
    }
    // Old DNA is restored only when none was loaded, otherwise it would overwrite the new preload
    // values. Before the first build nothing is built here, and onFirstFrame picks up the stored
    // settings.
    if (buildStarted_) BuildCharacter(!(options & loadDNA), false);
}

// Registration happens during static initialisation, so no code has to call it. Only activeRace
// and loadString are registered as fields.
static const auto reg = engine::ComponentType<DynamicCharacterAvatar>("DynamicCharacterAvatar")
                            .field("activeRace", &DynamicCharacterAvatar::activeRace)
                            .field("loadString", &DynamicCharacterAvatar::loadString);
static const auto regPlain = engine::ComponentType<ZELDynamicAvatar>("ZELDynamicAvatar");

} // namespace avatar
