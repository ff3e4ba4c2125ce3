#pragma once

#include "avatar/core/ZELTextRecipe.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

#include <string>

namespace avatar {

class DynamicCharacterAvatar;

/// A button of the wardrobe panel: wears its recipe in its slot, or empties the slot when it
/// has none ("Remove"), and rebuilds the avatar with its DNA kept.
class WardrobeHandler : public engine::Behaviour {
public:
    /// Shown texts are cut to this many characters.
    static constexpr size_t MaxTextLength = 20;

    engine::Handle<DynamicCharacterAvatar> Avatar;
    ZELTextRecipePtr Recipe;
    std::string Slot;
    std::string theText;
    engine::Color32 LoadedColor{0, 128, 0, 255};
    engine::Color32 UnloadedColor{128, 0, 0, 255};

    /// The button's first text shows theText: black without a recipe, "(L)" and theText in
    /// LoadedColor with one.
    void SetColors();
    void OnClick();
};

} // namespace avatar
