/*
 * Writes the slider's value into the row's text every frame, so the text also follows changes that
 * raise no event.
 */
#include "engine/ui/SliderRow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cstdio>

namespace engine {

namespace {
const auto reg = ComponentType<SliderRow>("SliderRow")
                     .field("label", &SliderRow::label)
                     .field("slider", &SliderRow::slider)
                     .field("valueText", &SliderRow::valueText)
                     .field("decimals", &SliderRow::decimals);
}

std::string SliderRow::valueString() const {
    const Slider* s = slider.get();
    if (!s) return "";
    char buf[32];
    // With 2 decimals 0.5 shows as 0.50; a negative count is taken as 0, and snprintf cuts the
    // text to the buffer.
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, static_cast<double>(s->value()));
    return buf;
}

void SliderRow::onFrame() {
    if (Text* t = valueText.get()) t->text = valueString();
}

} // namespace engine
