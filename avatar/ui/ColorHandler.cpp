/*
 * Carries out one colour choice when its button is clicked, either setting ColorValue on the
 * avatar under ColorName or clearing that name. SetupRemover prepares the clearing kind; for the
 * other, the creator fills the fields directly, as AvailableColorsHandler does.
 */
#include "avatar/ui/ColorHandler.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ColorHandler>("ColorHandler")
                     .field("Avatar", &ColorHandler::Avatar)
                     .field("ColorName", &ColorHandler::ColorName)
                     .field("IsRemover", &ColorHandler::IsRemover)
                     .operation("OnClick", &ColorHandler::OnClick);
}

void ColorHandler::SetupRemover(DynamicCharacterAvatar* avatar, const std::string& colorName) {
    IsRemover = true;
    Avatar = engine::Handle<DynamicCharacterAvatar>(avatar);
    ColorName = colorName;
    // Keeps ColorValue non-null; OnClick does not read it for a remover.
    ColorValue = std::make_shared<OverlayColorData>(1);
}

void ColorHandler::OnClick() {
    DynamicCharacterAvatar* avatar = Avatar.get();
    if (!avatar) return;
    if (IsRemover)
        avatar->ClearColor(ColorName, true);
    else
        avatar->SetColor(ColorName, ColorValue, true);
}

} // namespace avatar
