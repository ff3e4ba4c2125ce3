/*
 * Converts a DNA value to its fixed-point integer and refuses one that does not fit.
 */
#include "avatar/definition/DnaDef.h"

#include <cmath>
#include <stdexcept>

namespace avatar {

DnaDef::DnaDef(std::string name, float Value) : Name(std::move(name)) {
    SetValue(Value);
}

void DnaDef::SetValue(float Value) {
    const float scaled = std::nearbyint(Value * Scale);
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(scaled >= -32768.0f && scaled <= 32767.0f))
        throw std::overflow_error("DNA value " + std::to_string(Value) + " of '" + Name +
                                  "' does not fit the 16-bit fixed-point range -3.2768 .. 3.2767");
    val = static_cast<std::int32_t>(scaled);
}

} // namespace avatar
