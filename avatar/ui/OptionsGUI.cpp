/*
 * Lets a toggle put on or take off one wardrobe recipe. Scene data names the recipe, and
 * SetRecipeName resolves the name through the asset indexer. The first frame connects the toggle
 * on the same object to SetWardrobe, which changes the slot and then has the character built.
 */
#include "avatar/ui/OptionsGUI.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/registry/ZELAssetIndexer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

namespace avatar {

namespace {
const auto reg =
    engine::ComponentType<OptionsGUI>("OptionsGUI")
        .field("avatar", &OptionsGUI::avatar)
        .property<std::string>("wardrobeRecipe", &OptionsGUI::RecipeName, &OptionsGUI::SetRecipeName);
}

std::string OptionsGUI::RecipeName() const {
    return wardrobeRecipe ? wardrobeRecipe->name : "";
}

// An empty name clears the recipe without asking the indexer, which mirrors RecipeName giving ""
// for no recipe.
void OptionsGUI::SetRecipeName(std::string name) {
    wardrobeRecipe = name.empty() ? nullptr : ZELAssetIndexer::Instance().GetAsset<ZELWardrobeRecipe>(name);
}

void OptionsGUI::onFirstFrame() {
    toggle = engine::Handle<engine::Toggle>(getComponent<engine::Toggle>());
    if (engine::Toggle* t = toggle.get())
        t->onValueChanged.add([h = engine::Handle<OptionsGUI>(this)](bool on) {
            if (OptionsGUI* self = h.get()) self->SetWardrobe(on);
        });
}

// Taking off goes by the recipe's slot name. The slot is changed before BuildCharacter so that the
// build works from the new choice.
void OptionsGUI::SetWardrobe(bool active) {
    DynamicCharacterAvatar* a = avatar.get();
    if (!wardrobeRecipe || !a) return;
    if (active)
        a->SetSlot(wardrobeRecipe);
    else
        a->ClearSlot(wardrobeRecipe->wardrobeSlot);
    a->BuildCharacter(true, false);
}

} // namespace avatar
