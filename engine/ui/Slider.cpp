/*
 * Keeps a slider's value in range and reports changes. Pointer events map x to a value with
 * valueAt and pass it to setValue, which stores it through setValueWithoutNotify and raises the
 * events only if the stored value differs.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
const auto reg = ComponentType<Slider>("Slider")
                     .field<bool>("interactable", &Slider::interactable)
                     .field("minValue", &Slider::minValue)
                     .field("maxValue", &Slider::maxValue)
                     .field("wholeNumbers", &Slider::wholeNumbers)
                     .property<float>("value", &Slider::value, &Slider::setValueWithoutNotify)
                     .field("onValueChanged", &Slider::onValueChangedCalls);
}

void Slider::setValueWithoutNotify(float v) {
    // minValue may be the larger one, for a slider that runs backwards, but the clamp needs
    // ordered bounds.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::clamp(v, lo, hi);
    if (wholeNumbers) v = static_cast<float>(Mathf::roundToInt(v));
    value_ = v;
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compares after rounding: with wholeNumbers, a drag from 2.1 to 2.4 stays at 2 and raises
    // nothing.
    if (value_ == before) return;
    v = value_;
    onValueChanged.invoke(v);
    invokeAll(engine(), onValueChangedCalls, "slider '" + sceneObject().name + "'");
}

float Slider::valueAt(float x) const {
    auto* rt = sceneObject().getComponent<RectTransform>();
    if (!rt) return value_;
    const Rect r = rt->screenRect();
    const float t = r.width > 0 ? Mathf::clamp01((x - r.x) / r.width) : 0.0f;
    // From 10 to 0, a quarter of the way across gives 7.5.
    return minValue + (maxValue - minValue) * t;
}

} // namespace engine
