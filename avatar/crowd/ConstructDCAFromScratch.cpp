/*
 * Builds an avatar object from nothing at the component's first frame and logs a line when the
 * avatar reports that it was created. The object stays inactive while the avatar component is
 * added, configured and given its listener, and is activated at the end. The configuration comes
 * from a definition text or from the shared preset, as LoadFromAvatarDef decides.
 */
#include "avatar/crowd/ConstructDCAFromScratch.h"

#include "avatar/crowd/AvatarPreset.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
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
    // With a definition, raceName, wardrobeItems and hairColor are not read; raceController is
    // used either way.
    if (LoadFromAvatarDef) {
        avatar->raceAnimationControllers.defaultAnimationController = raceController;
        avatar->LoadAvatarDefinition(AvatarDef, false, true);
    } else {
        ApplyAvatarPreset(*avatar, raceName, wardrobeItems, hairColor);
        avatar->raceAnimationControllers.defaultAnimationController = raceController;
    }
    // A new event replaces the one the avatar had, and it is in place before activation so that
    // the first build can reach it. The listener captures this component, which therefore has to
    // live as long as the event can fire.
    avatar->CharacterCreated = std::make_shared<ZELDataEvent>();
    avatar->CharacterCreated->AddListener([this](ZELData& u) { IsCreated(u); });
    object->transform().setPosition({0, 0.5f, 0});
    object->setActive(true);
}

void ConstructDCAFromScratch::IsCreated(ZELData&) {
    engine().log().info("Is Created!");
}

} // namespace avatar
