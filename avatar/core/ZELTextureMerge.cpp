#include "avatar/core/ZELTextureMerge.h"

#include "avatar/core/ZELExceptions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Folders.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace avatar {

namespace {
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

void ZELTextureMerge::Compose(engine::Texture& atlas, AtlasArea area, const engine::Texture& source,
                              engine::Color mask, engine::Color additive, bool firstLayer) {
    const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
    const int x1 = std::min(atlas.width(), area.x + area.width),
              y1 = std::min(atlas.height(), area.y + area.height);
    if (area.width <= 0 || area.height <= 0) return;
    auto& dst = atlas.face();
    const auto& src = source.face();
    const int sw = source.width(), sh = source.height();
    constexpr float inv = 1.0f / 255.0f;
    for (int y = y0; y < y1; ++y) {
        const int sy = std::min(sh - 1, (y - area.y) * sh / area.height);
        for (int x = x0; x < x1; ++x) {
            const int sx = std::min(sw - 1, (x - area.x) * sw / area.width);
            const std::uint8_t* s = &src[static_cast<size_t>(sy * sw + sx) * 4];
            std::uint8_t* d = &dst[static_cast<size_t>(y * atlas.width() + x) * 4];
            const float r = s[0] * inv * mask.r + additive.r;
            const float g = s[1] * inv * mask.g + additive.g;
            const float b = s[2] * inv * mask.b + additive.b;
            const float a = std::clamp(s[3] * inv * mask.a + additive.a, 0.0f, 1.0f);
            if (firstLayer) {
                d[0] = toByte(r), d[1] = toByte(g), d[2] = toByte(b), d[3] = toByte(a);
            } else {
                d[0] = toByte(d[0] * inv + (r - d[0] * inv) * a);
                d[1] = toByte(d[1] * inv + (g - d[1] * inv) * a);
                d[2] = toByte(d[2] * inv + (b - d[2] * inv) * a);
                d[3] = std::max(d[3], toByte(a));
            }
        }
    }
}

std::map<std::string, std::shared_ptr<engine::Texture>>& ZELTextureMerge::cache() {
    static std::map<std::string, std::shared_ptr<engine::Texture>> c;
    return c;
}

std::shared_ptr<engine::Texture> ZELTextureMerge::LoadOverlayTexture(const std::string& file) {
    auto& c = cache();
    if (auto it = c.find(file); it != c.end()) return it->second;
    std::shared_ptr<engine::Texture> t;
    try {
        // Overlay textures belong to the process-wide avatar assets.
        t = engine::Texture::loadFile((engine::Folders::processDefaults().assets / "avatar" / file).string());
    } catch (const std::exception& e) {
        throw ZELResourceNotFoundException("Overlay texture " + file + " could not be read: " + e.what());
    }
    c[file] = t;
    return t;
}

void ZELTextureMerge::RegisterOverlayTexture(const std::string& file,
                                             std::shared_ptr<engine::Texture> texture) {
    cache()[file] = std::move(texture);
}

static const auto reg = engine::ComponentType<ZELTextureMerge>("ZELTextureMerge");

} // namespace avatar
