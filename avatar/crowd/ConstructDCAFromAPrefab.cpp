/*
 * Creates an avatar from a named template at the component's first frame, sets it up, places it
 * and switches it on. The set-up comes either from the shared preset or from packed recipe text,
 * never from both.
 */
#include "avatar/crowd/ConstructDCAFromAPrefab.h"

#include "avatar/crowd/AvatarPreset.h"
#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ConstructDCAFromAPrefab>("ConstructDCAFromAPrefab")
                     .field("raceName", &ConstructDCAFromAPrefab::raceName)
                     .field("raceController", &ConstructDCAFromAPrefab::raceController)
                     .field("wardrobeItems", &ConstructDCAFromAPrefab::wardrobeItems)
                     .field("hairColor", &ConstructDCAFromAPrefab::hairColor)
                     .field("DCAPrefab", &ConstructDCAFromAPrefab::DCAPrefab)
                     .field("CharacterString", &ConstructDCAFromAPrefab::CharacterString);
} // namespace

void ConstructDCAFromAPrefab::onFirstFrame() {
    engine::SceneObject* object = engine().instantiate(DCAPrefab);
    auto& avatar = object->requireComponent<DynamicCharacterAvatar>();
    // Recipe text takes the place of the whole preset: raceName, wardrobeItems and hairColor are
    // then not read.
    if (CharacterString.empty()) {
        ApplyAvatarPreset(avatar, raceName, wardrobeItems, hairColor);
    } else {
        avatar.LoadFromRecipeString(CharacterString, LoadOptions::useDefaults, false);
    }
    object->transform().setPosition({0, 0.5f, 0});
    // Activation comes last, so the avatar starts with its race, wardrobe and position in place.
    object->setActive(true);
}

} // namespace avatar
