/*
 * Fills the wardrobe panel with the choices for one slot when its button is clicked. Setup gives
 * the handler its avatar, slot and panel; the two templates are set separately and must be in
 * place before OnClick. OnClick replaces the panel's contents with a title, a "Remove" button and
 * a button per available recipe, and each button's WardrobeHandler does the actual dressing.
 */
#include "avatar/ui/SlotHandler.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "avatar/ui/PanelEntries.h"
#include "avatar/ui/WardrobeHandler.h"
#include "engine/core/ComponentRegistry.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<SlotHandler>("SlotHandler")
                     .field("Avatar", &SlotHandler::Avatar)
                     .field("WardrobePanel", &SlotHandler::WardrobePanel)
                     .field("WardrobeButtonPrefab", &SlotHandler::WardrobeButtonPrefab)
                     .field("LabelPrefab", &SlotHandler::LabelPrefab)
                     .field("SlotName", &SlotHandler::SlotName)
                     .operation("OnClick", &SlotHandler::OnClick);
}

void SlotHandler::Setup(DynamicCharacterAvatar* avatar, const std::string& slotName,
                        engine::SceneObject* wardrobePanel) {
    Avatar = engine::Handle<DynamicCharacterAvatar>(avatar);
    SlotName = slotName;
    WardrobePanel = engine::Handle<engine::SceneObject>(wardrobePanel);
}

void SlotHandler::OnClick() {
    DynamicCharacterAvatar* avatar = Avatar.get();
    engine::SceneObject* panel = WardrobePanel.get();
    if (!avatar || !panel) return;
    const auto available = avatar->AvailableRecipes();
    const auto it = available.find(SlotName);

    PanelEntries::Clear(*panel);
    PanelEntries::AddTitle(*panel, LabelPrefab, SlotName);
    // The null recipe is what makes this button clear the slot when clicked. The
    // "WardrobeCollection" slot gets no such button.
    if (SlotName != "WardrobeCollection") addButton(*panel, "Remove", nullptr);
    if (it == available.end()) return; // a slot the race has no recipes for: title and "Remove" only
    // A recipe without a DisplayValue is listed under its asset name.
    for (const ZELTextRecipePtr& recipe : it->second)
        addButton(*panel, recipe->DisplayValue.empty() ? recipe->name : recipe->DisplayValue, recipe);
}

// The template must carry a WardrobeHandler, which requireComponent fetches.
void SlotHandler::addButton(engine::SceneObject& panel, const std::string& text,
                            const ZELTextRecipePtr& recipe) {
    engine::SceneObject& button = PanelEntries::Add(panel, WardrobeButtonPrefab);
    auto& handler = button.requireComponent<WardrobeHandler>();
    handler.Slot = SlotName;
    handler.theText = text;
    handler.Avatar = Avatar;
    handler.Recipe = recipe;
    // Comes last because it builds the button's text and colour from theText and Recipe set above.
    handler.SetColors();
}

} // namespace avatar
