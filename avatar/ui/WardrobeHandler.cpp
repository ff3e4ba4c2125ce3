/*
 * Runs one button of the wardrobe panel. Recipe decides everything: set, it is worn on a click and
 * marks the text with "(L)"; null, a click clears Slot. Avatar, Slot, theText and Recipe must be
 * filled in before SetColors or OnClick is called.
 */
#include "avatar/ui/WardrobeHandler.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/ui/PanelEntries.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<WardrobeHandler>("WardrobeHandler")
                     .field("Avatar", &WardrobeHandler::Avatar)
                     .field("Slot", &WardrobeHandler::Slot)
                     .field("theText", &WardrobeHandler::theText)
                     .field("LoadedColor", &WardrobeHandler::LoadedColor)
                     .field("UnloadedColor", &WardrobeHandler::UnloadedColor)
                     .operation("OnClick", &WardrobeHandler::OnClick);
}

void WardrobeHandler::SetColors() {
    engine::Text* t = PanelEntries::FirstText(sceneObject());
    if (!t) return;
    std::string shown = Recipe ? "(L)" + theText : theText;
    // The prefix counts towards the limit of 20, so with a recipe at most 17 characters of theText
    // remain.
    if (shown.size() > MaxTextLength) shown.resize(MaxTextLength);
    t->text = shown;
    t->color = Recipe ? engine::toColor(LoadedColor) : engine::Color{0, 0, 0, 1};
}

void WardrobeHandler::OnClick() {
    SetColors();
    DynamicCharacterAvatar* avatar = Avatar.get();
    if (!avatar) return;
    if (!Recipe)
        avatar->ClearSlot(Slot);
    else
        avatar->SetSlot(Recipe);
    // The slot change above has to come first, since this build is what puts it on the character.
    avatar->BuildCharacter(true, false);
}

} // namespace avatar
