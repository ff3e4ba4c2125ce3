/*
 * Copies what the sky pass reads into a plain value, so that a kept sky picture is reused only
 * while a fresh copy compares equal.
 */
#include "engine/render/SkyPictureKey.h"

#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

SkyPictureKey SkyPictureKey::of(const Matrix4x4& invViewProj, int width, int height, const Material& sky) {
    SkyPictureKey k;
    std::copy(invViewProj.data(), invViewProj.data() + 16, k.invViewProj.begin());
    k.width = width;
    k.height = height;
    k.shader = sky.shader().get();
    k.floats = sky.floats();
    k.colors = sky.colors();
    for (const auto& [name, texture] : sky.textures()) {
        const Vector2 offset = sky.getTextureOffset(name), scale = sky.getTextureScale(name);
        // An empty texture slot counts as null at version 0; scale and offset still count.
        k.textures.push_back(
            {texture.get(), texture ? texture->version() : 0, offset.x, offset.y, scale.x, scale.y});
    }
    return k;
}

} // namespace engine
