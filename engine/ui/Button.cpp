/*
 * Registers the button as a component and turns a release over it into a click. pointerUp and the
 * Click operation share click(), which runs onClick's listeners before those from scene data.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
const auto reg = ComponentType<Button>("Button")
                     .field<bool>("interactable", &Button::interactable)
                     .field<Color>("normalColor", &Button::normalColor)
                     .field<Color>("highlightedColor", &Button::highlightedColor)
                     .field<Color>("pressedColor", &Button::pressedColor)
                     .field<Color>("disabledColor", &Button::disabledColor)
                     .field("onClick", &Button::onClickCalls)
                     .operation("Click", &Button::click);
}

void Button::click() {
    // Tested here too, so a button disabled between press and release stays silent.
    if (!interactable) return;
    onClick.invoke();
    invokeAll(engine(), onClickCalls, "button '" + sceneObject().name + "'");
}

void Button::pointerUp(float, bool inside) {
    if (inside) click();
}

} // namespace engine
