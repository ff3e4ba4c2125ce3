/*
 * Converts float colours to bytes, and hue, saturation and value to RGB.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace engine {

namespace {
std::uint8_t toByte(float v) {
    // Clamped first, because converting an out-of-range float to a byte is undefined.
    return static_cast<std::uint8_t>(std::nearbyint(Mathf::clamp01(v) * 255.0f));
}
} // namespace

Color32 toColor32(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

Color Color::hsv(float h, float s, float v) {
    // Hue 1.25 wraps to 0.25 and scales to 1.5: sector 1, f 0.5.
    h = Mathf::repeat(h, 1.0f) * 6.0f;
    // repeat may return exactly 1, making h 6; % 6 maps that to sector 0.
    int sector = static_cast<int>(std::floor(h)) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

} // namespace engine
