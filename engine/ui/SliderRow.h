#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace engine {

class Slider;
class Text;

/// One row of a settings list: a label, a slider and the slider's value as text, kept in step
/// with the slider.
class SliderRow : public Behaviour {
public:
    Handle<Text> label;
    Handle<Slider> slider;
    Handle<Text> valueText;
    /// Digits after the decimal point of the shown value.
    int decimals = 2;

    /// The slider's value as the row shows it.
    std::string valueString() const;

    void onFrame() override;
};

} // namespace engine
