#pragma once

#include <cstdint>

namespace engine {

/// Converts YUYV 4:2:2 camera pixels (BT.601, limited range; `stride` bytes a row) to RGBA.
void yuyvToRgba(const std::uint8_t* yuyv, int width, int height, int stride, std::uint8_t* rgba);

/// Copies B, G, R, A pixels (`stride` bytes a row) as R, G, B, A.
void bgraToRgba(const std::uint8_t* bgra, int width, int height, int stride, std::uint8_t* rgba);

} // namespace engine
