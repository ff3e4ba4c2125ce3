#pragma once

#include "avatar/core/ZELTextRecipe.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Toggle;
}

namespace avatar {

class DynamicCharacterAvatar;

/// A toggle on its own object that wears one wardrobe recipe while on.
class OptionsGUI : public engine::Behaviour {
public:
    engine::Handle<DynamicCharacterAvatar> avatar;
    std::shared_ptr<ZELWardrobeRecipe> wardrobeRecipe;
    engine::Handle<engine::Toggle> toggle;

    void SetWardrobe(bool active);
    void onFirstFrame() override;

    /// The recipe by asset name, as scene data gives it.
    std::string RecipeName() const;
    void SetRecipeName(std::string name);
};

} // namespace avatar
