#include "avatar/core/ZELTextureMerge.h"

#include "avatar/core/ZELExceptions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Folders.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace avatar {

namespace {
constexpr float inv = 1.0f / 255.0f;

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// A texture scaled to an area: the source texel that lands on each texel of the area, found
/// by two tables worked out once per area, so that a row of the area is one pass with no
/// divisions.
class Scaled {
public:
    Scaled(const engine::Texture& source, AtlasArea area)
        : texels_(source.face().data()), rowBytes_(static_cast<size_t>(source.width()) * 4),
          columns_(static_cast<size_t>(area.width)), rows_(static_cast<size_t>(area.height)) {
        const int width = source.width();
        for (int x = 0; x < area.width; ++x)
            columns_[static_cast<size_t>(x)] =
                static_cast<size_t>(std::min(width - 1, x * width / area.width)) * 4;
        for (int y = 0; y < area.height; ++y)
            rows_[static_cast<size_t>(y)] = std::min(source.height() - 1, y * source.height() / area.height);
    }
    /// The source row that area row y reads.
    const std::uint8_t* row(int y) const {
        return texels_ + static_cast<size_t>(rows_[static_cast<size_t>(y)]) * rowBytes_;
    }
    /// Byte offset in a source row of area column x.
    size_t column(int x) const { return columns_[static_cast<size_t>(x)]; }

private:
    const std::uint8_t* texels_;
    size_t rowBytes_;
    std::vector<size_t> columns_;
    std::vector<int> rows_;
};

/// Calls `row(y, x0, x1, destination)` for every row of `area` inside the atlas: y and the
/// columns [x0, x1) counted from the area's corner, destination at the atlas texel of x0.
template <class Row> void forEachRow(engine::Texture& atlas, AtlasArea area, Row row) {
    const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
    const int x1 = std::min(atlas.width(), area.x + area.width),
              y1 = std::min(atlas.height(), area.y + area.height);
    if (x0 >= x1) return;
    auto& dst = atlas.face();
    for (int y = y0; y < y1; ++y)
        row(y - area.y, x0 - area.x, x1 - area.x, &dst[static_cast<size_t>(y * atlas.width() + x0) * 4]);
}

/// A value of each byte: the expression a texel's channel goes through, worked out once for
/// the 256 bytes instead of once per texel.
template <class T, class F> std::array<T, 256> table(F f) {
    std::array<T, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[static_cast<size_t>(v)] = f(v);
    return t;
}
} // namespace

void ZELTextureMerge::Compose(engine::Texture& atlas, AtlasArea area, const engine::Texture& source,
                              engine::Color mask, engine::Color additive, bool firstLayer) {
    if (area.width <= 0 || area.height <= 0) return;
    const Scaled src(source, area);
    const float m[4] = {mask.r, mask.g, mask.b, mask.a},
                add[4] = {additive.r, additive.g, additive.b, additive.a};
    // Per channel: the tinted value of each source byte, and its coverage for alpha.
    std::array<std::array<float, 256>, 3> tinted;
    for (size_t k = 0; k < 3; ++k)
        tinted[k] = table<float>([&](int v) { return v * inv * m[k] + add[k]; });
    const auto alpha = table<float>([&](int v) { return std::clamp(v * inv * m[3] + add[3], 0.0f, 1.0f); });
    if (firstLayer) {
        std::array<std::array<std::uint8_t, 256>, 4> bytes;
        for (size_t k = 0; k < 3; ++k)
            bytes[k] = table<std::uint8_t>([&](int v) { return toByte(tinted[k][static_cast<size_t>(v)]); });
        bytes[3] = table<std::uint8_t>([&](int v) { return toByte(alpha[static_cast<size_t>(v)]); });
        forEachRow(atlas, area, [&](int y, int x0, int x1, std::uint8_t* d) {
            const std::uint8_t* row = src.row(y);
            for (int x = x0; x < x1; ++x, d += 4) {
                const std::uint8_t* s = row + src.column(x);
                d[0] = bytes[0][s[0]], d[1] = bytes[1][s[1]], d[2] = bytes[2][s[2]], d[3] = bytes[3][s[3]];
            }
        });
        return;
    }
    const auto level = table<float>([](int v) { return v * inv; });
    forEachRow(atlas, area, [&](int y, int x0, int x1, std::uint8_t* d) {
        const std::uint8_t* row = src.row(y);
        for (int x = x0; x < x1; ++x, d += 4) {
            const std::uint8_t* s = row + src.column(x);
            const float a = alpha[s[3]];
            // Nothing shows through a fully transparent texel: what is there stays as it is.
            if (a == 0.0f) continue;
            for (size_t k = 0; k < 3; ++k)
                d[k] = toByte(level[d[k]] + (tinted[k][s[k]] - level[d[k]]) * a);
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
    // The texel of the relief at (x, y) of the area, the flat normal without one.
    auto normalRow = [&](int y) { return relief ? relief->row(y) : flat; };
    auto normalAt = [&](const std::uint8_t* row, int x) { return relief ? row + relief->column(x) : flat; };
    if (firstLayer) {
        forEachRow(atlas, area, [&](int y, int x0, int x1, std::uint8_t* d) {
            const std::uint8_t* row = normalRow(y);
            for (int x = x0; x < x1; ++x, d += 4) {
                const std::uint8_t* n = normalAt(row, x);
                d[0] = n[0], d[1] = n[1], d[2] = n[2], d[3] = 255;
            }
        });
        return;
    }
    const Scaled coverage(albedo, area);
    const auto alpha =
        table<float>([&](int v) { return std::clamp(v * inv * maskAlpha + additiveAlpha, 0.0f, 1.0f); });
    forEachRow(atlas, area, [&](int y, int x0, int x1, std::uint8_t* d) {
        const std::uint8_t* row = normalRow(y);
        const std::uint8_t* cover = coverage.row(y);
        for (int x = x0; x < x1; ++x, d += 4) {
            const float a = alpha[cover[coverage.column(x) + 3]];
            if (a == 0.0f) continue;
            const std::uint8_t* n = normalAt(row, x);
            for (int k = 0; k < 3; ++k)
                d[k] = toByte((d[k] + (n[k] - d[k]) * a) * inv);
        }
    });
}

void ZELTextureMerge::Fill(engine::Texture& texture, engine::Color32 c) {
    auto& bytes = texture.face();
    if (bytes.empty()) return;
    const std::uint8_t texel[4] = {c.r, c.g, c.b, c.a};
    std::memcpy(bytes.data(), texel, 4);
    // Doubling copies: the filled part is copied onto the next as much again.
    for (size_t filled = 4; filled < bytes.size(); filled *= 2)
        std::memcpy(bytes.data() + filled, bytes.data(), std::min(filled, bytes.size() - filled));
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
