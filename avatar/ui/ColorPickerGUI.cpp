/*
 * Hooks the button on its own object to SetColor, which reads the image's colour at the moment of
 * the click, so recolouring the image changes what the next click applies.
 */
#include "avatar/ui/ColorPickerGUI.h"

#include "avatar/definition/DynamicCharacterAvatar.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ColorPickerGUI>("ColorPickerGUI")
                     .field("avatar", &ColorPickerGUI::avatar)
                     .field("sharedColorName", &ColorPickerGUI::sharedColorName)
                     .operation("SetColor", &ColorPickerGUI::SetColor);
}

void ColorPickerGUI::onFirstFrame() {
    button = engine::Handle<engine::Button>(getComponent<engine::Button>());
    // The callback captures a handle, so a click after this component is destroyed does nothing.
    if (engine::Button* b = button.get())
        b->onClick.add([h = engine::Handle<ColorPickerGUI>(this)] {
            if (ColorPickerGUI* self = h.get()) self->SetColor();
        });
}

void ColorPickerGUI::SetColor() {
    DynamicCharacterAvatar* a = avatar.get();
    if (!a) return;
    const auto* img = getComponent<engine::Image>();
    // White stands in when the object has no image.
    const engine::Color c = img ? img->color : engine::Color::white();
    a->SetColor(sharedColorName, c, {0, 0, 0, 0}, 0.0f, false);
    a->UpdateColors(true);
}

} // namespace avatar
