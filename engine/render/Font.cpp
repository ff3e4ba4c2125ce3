/*
 * Rasterises glyphs with stb_truetype into one square texture per pixel size and measures text
 * with the same glyph data. atlas() decodes the text, adds its characters to those the size
 * already holds and calls build() only when something new is wanted. build() repacks everything
 * into a fresh texture, so glyph coordinates taken from an atlas go stale when it grows. measure()
 * goes through atlas() as well and can therefore trigger a build or evict another size.
 */
#include "engine/render/Font.h"

#include "engine/core/Object.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

// Defined here so that the header does not need stb_truetype.
struct Font::Info {
    stbtt_fontinfo font;
};

Font::Font(const std::string& file) : info_(std::make_unique<Info>()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EngineError("cannot read font '" + file + "'");
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stbtt_fontinfo keeps a pointer into `data_` instead of copying it, so the bytes must stay
    // unchanged for as long as the font is used.
    if (!stbtt_InitFont(&info_->font, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
        throw EngineError("'" + file + "' is not a TrueType font");
}

// Must stay in this file: unique_ptr can only delete Info where its definition is known.
Font::~Font() = default;

Font& Font::defaultFont() {
    // Loaded on the first call; if the constructor throws, the next call tries again.
    static Font font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return font;
}

std::vector<unsigned> Font::decode(const std::string& text) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow, and the mask below strips its
        // length bits. Each continuation byte then adds six bits: for C3 A9, `extra` is 1, 0xC3
        // leaves 3, and 3 << 6 | 0x29 gives 0xE9, the code point of é.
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

const Font::Atlas& Font::atlas(int pixelSize, const std::string& text) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = atlases_.find(pixelSize);
    if (it == atlases_.end()) {
        // Eviction comes before the new entry is inserted: a fresh Atlas has lastUse 0 and would
        // otherwise be picked as the oldest itself.
        if (atlases_.size() >= MaxAtlases) {
            auto oldest =
                std::min_element(atlases_.begin(), atlases_.end(), [](const auto& x, const auto& y) {
                    return x.second.lastUse < y.second.lastUse;
                });
            atlases_.erase(oldest);
        }
        it = atlases_.emplace(pixelSize, Atlas{}).first;
        it->second.pixelSize = pixelSize;
    }
    Atlas& a = it->second;
    a.lastUse = ++useCounter_;
    // Printable ASCII always, so that short labels rarely grow the atlas.
    std::set<unsigned> wanted;
    // Start from the glyphs already held, because build() clears the map and would lose any code
    // not passed to it.
    for (const auto& [code, g] : a.glyphs)
        wanted.insert(code);
    const size_t before = wanted.size();
    if (a.glyphs.empty())
        for (unsigned c = 32; c < 127; ++c)
            wanted.insert(c);
    for (unsigned c : decode(text))
        if (c >= 32) wanted.insert(c);
    if (wanted.size() != before || !a.texture) build(a, std::vector<unsigned>(wanted.begin(), wanted.end()));
    return a;
}

void Font::build(Atlas& a, const std::vector<unsigned>& codes) {
    const int pixelSize = a.pixelSize;
    const float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    a.ascent = static_cast<float>(ascent) * scale;
    // The font's descent is negative below the baseline; the atlas stores it as a positive
    // distance.
    a.descent = static_cast<float>(-descent) * scale;
    a.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    a.glyphs.clear();

    struct Box {
        unsigned code;
        int x0, y0, x1, y1, advance;
    };
    std::vector<Box> boxes;
    long area = 0;
    for (unsigned c : codes) {
        Box b{c, 0, 0, 0, 0, 0};
        int lsb;
        stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(c), &b.advance, &lsb);
        stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(c), scale, scale, &b.x0, &b.y0, &b.x1,
                                    &b.y1);
        area += static_cast<long>(b.x1 - b.x0 + 2) * (b.y1 - b.y0 + 2);
        boxes.push_back(b);
    }
    // Shelf packing wastes some room; a square with half again the glyphs' area holds them.
    const int pad = 1;
    int side = 32;
    while (static_cast<long>(side) * side < area + area / 2)
        side *= 2;
    // Places the glyphs left to right in rows, each row as high as its tallest glyph. If they run
    // past the bottom, the side doubles and placement starts over, so `at` ends up with one
    // position per box.
    for (;;) {
        int penX = pad, penY = pad, rowH = 0;
        bool fits = true;
        std::vector<std::pair<int, int>> at;
        for (const Box& b : boxes) {
            const int w = b.x1 - b.x0, h = b.y1 - b.y0;
            if (penX + w + pad > side) {
                penX = pad;
                penY += rowH + pad;
                rowH = 0;
            }
            if (penY + h + pad > side) {
                fits = false;
                break;
            }
            at.emplace_back(penX, penY);
            penX += w + pad;
            rowH = std::max(rowH, h);
        }
        if (!fits) {
            side *= 2;
            continue;
        }
        std::vector<unsigned char> alpha(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            const int w = b.x1 - b.x0, h = b.y1 - b.y0;
            const auto [px, py] = at[i];
            // A space has an empty box: it gets no pixels but still needs its Glyph for the
            // advance.
            if (w > 0 && h > 0)
                stbtt_MakeCodepointBitmap(
                    &info_->font,
                    &alpha[static_cast<size_t>(py) * static_cast<size_t>(side) + static_cast<size_t>(px)], w,
                    h, side, scale, scale, static_cast<int>(b.code));
            Glyph g;
            g.u0 = static_cast<float>(px) / static_cast<float>(side);
            g.v0 = static_cast<float>(py) / static_cast<float>(side);
            g.u1 = static_cast<float>(px + w) / static_cast<float>(side);
            g.v1 = static_cast<float>(py + h) / static_cast<float>(side);
            // stb measures the box from the baseline with y down, so y0 is usually negative.
            // Adding the ascent makes it relative to the top of the line: y0 = -11 with an ascent
            // of 15 gives 4.
            g.offset = {static_cast<float>(b.x0), static_cast<float>(b.y0) + a.ascent};
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            g.advance = static_cast<float>(b.advance) * scale;
            a.glyphs[b.code] = g;
        }
        a.texture = std::make_shared<Texture>(side, side);
        a.texture->name = "font atlas " + std::to_string(pixelSize);
        a.texture->wrap = Texture::Wrap::Clamp;
        a.texture->mipmaps = false;
        auto& px = a.texture->face();
        for (size_t i = 0; i < alpha.size(); ++i) {
            // White everywhere with the coverage in alpha, so that multiplying by a text colour
            // tints the glyph without darkening its edges.
            px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = 255;
            px[i * 4 + 3] = alpha[i];
        }
        return;
    }
}

Vector2 Font::measure(const std::string& text, int pixelSize) {
    const Atlas& a = atlas(pixelSize, text);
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
        // atlas() has just added every code from 32 up, so only control characters such as a tab
        // get here. '?' is present because the first build of each size includes printable ASCII.
        if (it == a.glyphs.end()) it = a.glyphs.find('?');
        line += it->second.advance;
    }
    // The last line has no '\n' to close it, so it is compared here. Empty text measures zero wide
    // and one line high.
    return {std::max(width, line), a.lineHeight * static_cast<float>(lines)};
}

} // namespace engine
