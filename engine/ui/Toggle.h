#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// An on/off switch; a click flips it and raises onValueChanged with the new state.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    std::vector<PersistentCall> onValueChangedCalls;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }
    void pointerUp(float, bool inside) override {
        if (inside) setIsOn(!isOn_);
    }

private:
    bool isOn_ = false;
};

} // namespace engine
