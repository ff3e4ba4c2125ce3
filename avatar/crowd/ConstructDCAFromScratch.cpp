#include "avatar/crowd/ConstructDCAFromScratch.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ConstructDCAFromScratch>("ConstructDCAFromScratch")
                     .field("raceName", &ConstructDCAFromScratch::raceName)
                     .field("raceController", &ConstructDCAFromScratch::raceController)
                     .field("wardrobeItems", &ConstructDCAFromScratch::wardrobeItems)
                     .field("hairColor", &ConstructDCAFromScratch::hairColor)
                     .field("LoadFromAvatarDef", &ConstructDCAFromScratch::LoadFromAvatarDef)
                     .field("AvatarDef", &ConstructDCAFromScratch::AvatarDef);
} // namespace

void ConstructDCAFromScratch::onFirstFrame() {
    engine::SceneObject* object = engine().createObject("DynamicCharacterAvatar");
    // Set up while inactive, so that the avatar's own first frame (its first build) comes after.
    object->setActive(false);
    auto* avatar = object->addComponent<DynamicCharacterAvatar>();
    if (LoadFromAvatarDef) {
        avatar->raceAnimationControllers.defaultAnimationController = raceController;
        avatar->LoadAvatarDefinition(AvatarDef, false, true);
    } else {
        avatar->RacePreset(raceName);
        avatar->raceAnimationControllers.defaultAnimationController = raceController;
        avatar->predefinedDNA = ZELPredefinedDNA();
        avatar->predefinedDNA.AddDNA("headSize", 0.9f);
        for (const auto& name : wardrobeItems) {
            auto recipe = ZELAssetIndexer::Instance().GetAsset<ZELWardrobeRecipe>(name);
            if (!recipe)
                throw engine::EngineError("ConstructDCAFromScratch: no wardrobe recipe named '" + name + "'");
            avatar->preloadWardrobeRecipes.recipes.push_back(WardrobeRecipeListItem(recipe));
        }
        avatar->SetColor("Hair", hairColor, {0, 0, 0, 0}, 0.0f, false);
    }
    avatar->CharacterCreated = std::make_shared<ZELDataEvent>();
    avatar->CharacterCreated->AddListener([this](ZELData& u) { IsCreated(u); });
    object->transform().setPosition({0, 0.5f, 0});
    object->setActive(true);
}

void ConstructDCAFromScratch::IsCreated(ZELData&) {
    engine().log().info("Is Created!");
}

} // namespace avatar
