#include "engine/render/Font.h"

#include "engine/core/Object.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

struct Font::Info {
    stbtt_fontinfo font;
};

Font::Font(const std::string& file) : info_(std::make_unique<Info>()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EngineError("cannot read font '" + file + "'");
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!stbtt_InitFont(&info_->font, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
        throw EngineError("'" + file + "' is not a TrueType font");
}

Font::~Font() = default;

Font& Font::defaultFont() {
    static Font font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return font;
}

std::vector<unsigned> Font::decode(const std::string& text) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        unsigned cp = c & (0x7Fu >> extra);
        bool ok = extra > 0 && i + extra < text.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + k]);
            ok = (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3Fu);
        }
        if (ok) {
            out.push_back(cp);
            i += extra + 1;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

const Font::Atlas& Font::atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = atlases_.find(pixelSize); it != atlases_.end()) return it->second;
    Atlas a;
    a.pixelSize = pixelSize;
    const float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    a.ascent = static_cast<float>(ascent) * scale;
    a.descent = static_cast<float>(-descent) * scale;
    a.lineHeight = static_cast<float>(ascent - descent + gap) * scale;

    std::vector<unsigned> codes;
    for (unsigned c = 32; c < 127; ++c)
        codes.push_back(c);
    for (unsigned c = 160; c < 256; ++c)
        codes.push_back(c);
    // Shelf packing into a square atlas big enough for all glyphs.
    const int pad = 1;
    int side = 64;
    while (side * side < static_cast<int>(codes.size()) * (pixelSize + 2 * pad) * (pixelSize + 2 * pad))
        side *= 2;
    side *= 2;
    std::vector<unsigned char> alpha(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    int penX = pad, penY = pad, rowH = 0;
    for (unsigned c : codes) {
        int x0, y0, x1, y1, adv, lsb;
        stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(c), &adv, &lsb);
        stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (penX + w + pad > side) {
            penX = pad;
            penY += rowH + pad;
            rowH = 0;
        }
        if (penY + h + pad > side) break;
        if (w > 0 && h > 0)
            stbtt_MakeCodepointBitmap(
                &info_->font,
                &alpha[static_cast<size_t>(penY) * static_cast<size_t>(side) + static_cast<size_t>(penX)], w,
                h, side, scale, scale, static_cast<int>(c));
        Glyph g;
        g.u0 = static_cast<float>(penX) / static_cast<float>(side);
        g.v0 = static_cast<float>(penY) / static_cast<float>(side);
        g.u1 = static_cast<float>(penX + w) / static_cast<float>(side);
        g.v1 = static_cast<float>(penY + h) / static_cast<float>(side);
        g.offset = {static_cast<float>(x0), static_cast<float>(y0) + a.ascent};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.advance = static_cast<float>(adv) * scale;
        a.glyphs[c] = g;
        penX += w + pad;
        rowH = std::max(rowH, h);
    }
    a.texture = std::make_shared<Texture>(side, side);
    a.texture->name = "font atlas " + std::to_string(pixelSize);
    a.texture->wrap = Texture::Wrap::Clamp;
    auto& px = a.texture->face();
    for (size_t i = 0; i < alpha.size(); ++i) {
        px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = 255;
        px[i * 4 + 3] = alpha[i];
    }
    return atlases_.emplace(pixelSize, std::move(a)).first->second;
}

Vector2 Font::measure(const std::string& text, int pixelSize) {
    const Atlas& a = atlas(pixelSize);
    float width = 0, line = 0;
    int lines = 1;
    for (unsigned c : decode(text)) {
        if (c == '\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            continue;
        }
        auto it = a.glyphs.find(c);
        if (it == a.glyphs.end()) it = a.glyphs.find('?');
        line += it->second.advance;
    }
    return {std::max(width, line), a.lineHeight * static_cast<float>(lines)};
}

} // namespace engine
