/*
 * Stores the new state before notifying, so listeners that read isOn see it; code listeners run
 * before those from scene data, and setting the current state again raises nothing.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
const auto reg = ComponentType<Toggle>("Toggle")
                     .field<bool>("interactable", &Toggle::interactable)
                     .property<bool>("isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify)
                     .field("onValueChanged", &Toggle::onValueChangedCalls);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.invoke(on);
    invokeAll(engine(), onValueChangedCalls, "toggle '" + sceneObject().name + "'");
}

} // namespace engine
