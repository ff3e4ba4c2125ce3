#include "avatar/core/ZELTextureMerge.h"

#include "avatar/core/ZELExceptions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Folders.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace avatar {

namespace {
constexpr float inv = 1.0f / 255.0f;

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// A texture scaled to an area: the source texel that lands on each texel of the area.
class Scaled {
public:
    Scaled(const engine::Texture& source, AtlasArea area)
        : texels_(source.face().data()), width_(source.width()), columns_(static_cast<size_t>(area.width)),
          rows_(static_cast<size_t>(area.height)) {
        for (int x = 0; x < area.width; ++x)
            columns_[static_cast<size_t>(x)] = std::min(width_ - 1, x * width_ / area.width);
        for (int y = 0; y < area.height; ++y)
            rows_[static_cast<size_t>(y)] = std::min(source.height() - 1, y * source.height() / area.height);
    }
    /// At texel (x, y) of the area, counted from its corner.
    const std::uint8_t* at(int x, int y) const {
        return texels_ + static_cast<size_t>(rows_[static_cast<size_t>(y)] * width_ +
                                             columns_[static_cast<size_t>(x)]) *
                             4;
    }

private:
    const std::uint8_t* texels_;
    int width_;
    std::vector<int> columns_, rows_;
};

/// Calls `texel(x, y, destination)` for every texel of `area` inside the atlas, x and y counted
/// from the area's corner.
template <class Texel> void forEachTexel(engine::Texture& atlas, AtlasArea area, Texel texel) {
    const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
    const int x1 = std::min(atlas.width(), area.x + area.width),
              y1 = std::min(atlas.height(), area.y + area.height);
    auto& dst = atlas.face();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            texel(x - area.x, y - area.y, &dst[static_cast<size_t>(y * atlas.width() + x) * 4]);
}
} // namespace

void ZELTextureMerge::Compose(engine::Texture& atlas, AtlasArea area, const engine::Texture& source,
                              engine::Color mask, engine::Color additive, bool firstLayer) {
    if (area.width <= 0 || area.height <= 0) return;
    const Scaled src(source, area);
    forEachTexel(atlas, area, [&](int x, int y, std::uint8_t* d) {
        const std::uint8_t* s = src.at(x, y);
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
    });
}

void ZELTextureMerge::ComposeNormals(engine::Texture& atlas, AtlasArea area, const engine::Texture* normals,
                                     const engine::Texture& albedo, float maskAlpha, float additiveAlpha,
                                     bool firstLayer) {
    if (area.width <= 0 || area.height <= 0) return;
    static constexpr std::uint8_t flat[4] = {FlatNormal.r, FlatNormal.g, FlatNormal.b, FlatNormal.a};
    const std::optional<Scaled> relief =
        normals ? std::optional<Scaled>(Scaled(*normals, area)) : std::nullopt;
    const Scaled coverage(albedo, area);
    forEachTexel(atlas, area, [&](int x, int y, std::uint8_t* d) {
        const std::uint8_t* n = relief ? relief->at(x, y) : flat;
        if (firstLayer) {
            d[0] = n[0], d[1] = n[1], d[2] = n[2], d[3] = 255;
            return;
        }
        const float a = std::clamp(coverage.at(x, y)[3] * inv * maskAlpha + additiveAlpha, 0.0f, 1.0f);
        for (int k = 0; k < 3; ++k)
            d[k] = toByte((d[k] + (n[k] - d[k]) * a) * inv);
    });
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
