/*
 * Converts camera pixels to tightly packed RGBA, stepping the input by its stride, so that padding
 * at a row's end is skipped.
 */
#include "engine/platform/PixelConvert.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {
std::uint8_t clampByte(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}
} // namespace

void yuyvToRgba(const std::uint8_t* in, int width, int height, int stride, std::uint8_t* out) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = in + static_cast<size_t>(y) * static_cast<size_t>(stride);
        // Four bytes Y0 U Y1 V hold two pixels that share one colour pair.
        for (int x = 0; x < width; x += 2, row += 4) {
            const int u = row[1] - 128, v = row[3] - 128;
            // For an odd width the last group gives only its first pixel.
            for (int k = 0; k < 2 && x + k < width; ++k, out += 4) {
                // The factors are scaled by 256, and 128 rounds before the shift. With neutral
                // colour, Y = 235 gives (298 * 219 + 128) >> 8 = 255, and Y = 16 gives 0.
                const int c = 298 * (row[k * 2] - 16);
                out[0] = clampByte((c + 409 * v + 128) >> 8);
                out[1] = clampByte((c - 100 * u - 208 * v + 128) >> 8);
                out[2] = clampByte((c + 516 * u + 128) >> 8);
                out[3] = 255;
            }
        }
    }
}

void bgraToRgba(const std::uint8_t* bgra, int width, int height, int stride, std::uint8_t* out) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = bgra + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    }
}

} // namespace engine
