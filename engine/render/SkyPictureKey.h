#pragma once

#include "engine/math/Color.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Material;
class Matrix4x4;

/// Everything a sky's picture depends on: the view ray of each corner (the camera's rotation and
/// projection, not its position), the picture's size and the sky material's shader and values.
/// Two frames with equal keys draw the same sky, pixel for pixel.
struct SkyPictureKey {
    std::array<float, 16> invViewProj{};
    int width = 0, height = 0;
    const void* shader = nullptr;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    /// Each texture of the material: which, the version of its pixels, its offset and scale.
    struct TextureUse {
        const void* texture = nullptr;
        std::uint64_t version = 0;
        float offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
        bool operator==(const TextureUse&) const = default;
    };
    std::vector<TextureUse> textures;

    static SkyPictureKey of(const Matrix4x4& invViewProj, int width, int height, const Material& sky);
    bool operator==(const SkyPictureKey&) const = default;
};

} // namespace engine
