#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A horizontal slider over [minValue, maxValue]; dragging sets the value and raises
/// onValueChanged with the new value when it changes.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    /// Listeners from scene data (operations take no argument; they read the slider).
    std::vector<PersistentCall> onValueChangedCalls;

    float value() const { return value_; }
    /// Clamps (and rounds, with wholeNumbers) and raises the events when the value changes.
    void setValue(float v);
    /// Sets the value without raising events (scene data uses this).
    void setValueWithoutNotify(float v);
    /// The value the slider shows at x pixels from the screen's left edge.
    float valueAt(float x) const;

    void pointerDown(float x) override { setValue(valueAt(x)); }
    void pointerDrag(float x) override { setValue(valueAt(x)); }
    void pointerUp(float x, bool) override { setValue(valueAt(x)); }

private:
    float value_ = 0.0f;
};

} // namespace engine
