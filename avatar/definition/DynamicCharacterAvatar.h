#pragma once

#include "avatar/core/DnaSetter.h"
#include "avatar/core/WardrobeRecipeListItem.h"
#include "avatar/core/ZELPredefinedDNA.h"
#include "avatar/definition/AvatarDefinition.h"
#include "avatar/definition/ZELAvatarBase.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace avatar {

class DynamicCharacterAvatar;

/// Options of ChangeRace; useDefaults stands for the avatar's own defaults.
enum ChangeRaceOptions : int { useDefaults = 0, none = 1, keepDNA = 2, keepWardrobe = 4, keepBodyColors = 8 };

/// Options of loading recipe text.
namespace LoadOptions {
enum : int {
    useDefaults = 0,
    loadRace = 1,
    loadDNA = 2,
    loadWardrobe = 4,
    loadBodyColors = 8,
    loadWardrobeColors = 16
};
}

/// The race an avatar is or will be: its name, and its data resolved through the context on demand.
struct RaceSetter {
    RaceSetter() = default;
    RaceSetter(const RaceSetter& o) : name(o.name) {}
    /// Takes the name only: the setter stays bound to its own avatar.
    RaceSetter& operator=(const RaceSetter& o) {
        name = o.name;
        return *this;
    }

    std::string name;
    /// The race of `name`, or null when the context has none.
    RaceDataPtr data() const;

private:
    friend class DynamicCharacterAvatar;
    DynamicCharacterAvatar* owner_ = nullptr;
};

/// Written and read as the race name.
void to_json(nlohmann::json& j, const RaceSetter& r);
void from_json(const nlohmann::json& j, RaceSetter& r);

struct PreloadWardrobeRecipes {
    bool loadDefaultRecipes = true;
    std::vector<WardrobeRecipeListItem> recipes;
};

/// The animation controller of one race.
struct RaceAnimator {
    std::string raceName;
    std::string animatorControllerName;
};

struct RaceAnimatorList {
    /// Used for a race without an entry in `animators`.
    std::string defaultAnimationController = "Locomotion";
    std::vector<RaceAnimator> animators;
    bool dynamicallyAddFromResources = false;
    std::string resourcesFolderPath;
};

/// The avatar component: race, worn wardrobe recipes, named colours and DNA, turned into a
/// skinned character by the generator in a later frame.
class DynamicCharacterAvatar : public ZELAvatarBase {
public:
    DynamicCharacterAvatar();

    /// Fired in a build once the recipe is assembled and its colours updated.
    ZELDataEventPtr RecipeUpdated = std::make_shared<ZELDataEvent>();
    RaceSetter activeRace;
    PreloadWardrobeRecipes preloadWardrobeRecipes;
    RaceAnimatorList raceAnimationControllers;
    std::vector<OverlayColorDataPtr> characterColors;
    ZELPredefinedDNA predefinedDNA;
    int defaultChangeRaceOptions = keepDNA | keepWardrobe | keepBodyColors;
    /// What LoadFromRecipeString imports when asked for LoadOptions::useDefaults.
    int defaultLoadOptions = LoadOptions::loadRace | LoadOptions::loadDNA | LoadOptions::loadWardrobe |
                             LoadOptions::loadBodyColors | LoadOptions::loadWardrobeColors;
    /// GetCurrentRecipe first adds the avatar's colours that the recipe lacks to its shared
    /// colours, so that they are saved too.
    bool ensureSharedColors = false;
    /// A definition (compressed or JSON text) applied at the first build.
    std::string loadString;

    /// The recipe worn in each wardrobe slot.
    const std::map<std::string, ZELTextRecipePtr>& WardrobeRecipes() const { return wardrobe_; }
    /// Sets activeRace.name and nothing else.
    void RacePreset(const std::string& name) { activeRace.name = name; }

    void onFirstFrame() override;
    /// `animationController` when set, else the active race's entry in
    /// `raceAnimationControllers`, else its default.
    std::string SelectedAnimationController() const override;
    void Load(const ZELRecipe& zelRecipe,
              const std::vector<std::shared_ptr<ZELTextRecipe>>& zelAdditionalRecipes) override;
    using ZELAvatarBase::Load;

    void BuildCharacter(bool RestoreDNA = true, bool skipBundleCheck = false);
    /// Throws EngineError when the avatar has not been built.
    void ForceUpdate(bool DnaDirty, bool TextureDirty, bool MeshDirty);
    std::map<std::string, DnaSetter> GetDNA(ZELRecipe* recipe = nullptr);
    std::vector<ZELDnaBase*> GetAllDNA();
    /// Without keepBodyColors the avatar's body colours (those the old or the new race's base
    /// recipe shares) give way to the new race's own; wardrobe colours stay.
    void ChangeRace(const std::string& racename, int customChangeRaceOptions = useDefaults);
    bool SetSlot(const ZELTextRecipePtr& utr);
    void ClearSlot(const std::string& ws);
    void ClearSlots(const std::vector<std::string>& slotsToClear);
    void ClearSlots();
    std::string GetWardrobeItemName(const std::string& SlotName) const;
    std::map<std::string, std::vector<ZELTextRecipePtr>> AvailableRecipes();
    void SetColor(const std::string& SharedColorName, engine::Color AlbedoColor,
                  engine::Color MetallicRGB = {0, 0, 0, 0}, float Gloss = 0.0f, bool UpdateTexture = false);
    void SetColor(const std::string& Name, OverlayColorDataPtr colorData, bool UpdateTexture);
    void ClearColor(const std::string& Name, bool Update);
    OverlayColorDataPtr GetColor(const std::string& Name) const;
    void UpdateColors(bool triggerDirty);
    AvatarDefinition GetAvatarDefinition(bool skipRaceDefaults);
    std::string GetAvatarDefinitionString(bool skipDefaults);
    void LoadAvatarDefinition(const AvatarDefinition& adf, bool loadDefaultWardrobe = false,
                              bool ResetDNA = true);
    /// Compressed text ("AA*" with line-feed separators) or the JSON form.
    void LoadAvatarDefinition(const std::string& adfstring, bool loadDefaultWardrobe = false,
                              bool ResetDNA = true);

    /// The packed recipe text of the whole avatar: with `backwardsCompatible` false an avatar
    /// record (race, DNA, colours, wardrobe, animation controller), with true a universal record
    /// that also holds the version 3 packing of the built recipe. The avatar is left as it was.
    std::string GetCurrentRecipe(bool backwardsCompatible = false);
    /// Reads packed recipe text of any kind and imports what `customLoadOptions` (LoadOptions
    /// bits; useDefaults: defaultLoadOptions) ask for: race, DNA, wardrobe (cleared first with
    /// `ClearWardrobe`), body colours (those the race's base recipe shares) and wardrobe colours
    /// (the others); then rebuilds, unless the first build is still to come. A text without a
    /// race is refused with a development-build warning. Text that cannot be read throws
    /// std::invalid_argument naming the member, and the avatar is left as it was.
    void LoadFromRecipeString(const std::string& settingsToLoad,
                              int customLoadOptions = LoadOptions::useDefaults, bool ClearWardrobe = false);
    /// Adds to the built recipe's shared colours a copy of each avatar colour it does not share.
    void EnsureSharedColors();

    /// The race's default wardrobe recipes, worn now (no rebuild).
    void LoadDefaultWardrobe();

private:
    bool built() const { return zelData && zelData->hasBeenBuilt(); }
    void assembleRecipe();
    /// The names of the colours the race's base recipe shares: the body colours.
    std::vector<std::string> BodyColorNames(const RaceDataPtr& race);

    std::map<std::string, ZELTextRecipePtr> wardrobe_;
    std::optional<AvatarDefinition> pendingDefinition_;
    bool pendingLoadDefaultWardrobe_ = false;
    bool buildStarted_ = false;
};

/// The plain avatar component that crowds put on the objects they make.
class ZELDynamicAvatar : public ZELAvatarBase {};

} // namespace avatar
