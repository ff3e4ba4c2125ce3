/*
 * Turns rectangles, images and text into coloured triangles, grouped in batches that share a
 * texture and an alpha mode. Every shape goes through batch() to pick its group and quad() to add
 * its vertices, so call order is drawing order. Nothing reaches the backend until flush(), which
 * draws the batches in sequence and empties the list.
 */
#include "engine/ui/OverlayPainter.h"

#include "engine/render/Font.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

// The reference points into batches_ and holds only until another batch is added, so use it before
// asking for the next one.
OverlayPainter::Batch& OverlayPainter::batch(const std::shared_ptr<Texture>& texture, bool alphaOnly) {
    // Keep drawing order: only the last batch may be extended.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().alphaOnly != alphaOnly)
        batches_.push_back(Batch{texture, alphaOnly, {}});
    return batches_.back();
}

// Adds two triangles, six vertices, that share the diagonal from top left to bottom right.
void OverlayPainter::quad(Batch& b, const Rect& r, float u0, float v0, float u1, float v1, Color c) {
    const OverlayVertex tl{{r.x, r.y}, {u0, v0}, c}, tr{{r.xMax(), r.y}, {u1, v0}, c},
        br{{r.xMax(), r.yMax()}, {u1, v1}, c}, bl{{r.x, r.yMax()}, {u0, v1}, c};
    b.vertices.insert(b.vertices.end(), {tl, tr, br, tl, br, bl});
}

void OverlayPainter::rect(const Rect& r, Color c) {
    quad(batch(nullptr, false), r, 0, 0, 1, 1, c);
}

// The sides are shortened by w at both ends so that no corner is painted twice, which would show
// with a translucent colour. A 100 x 30 frame with w = 1 has sides 28 high.
void OverlayPainter::outline(const Rect& r, Color c, float w) {
    rect({r.x, r.y, r.width, w}, c);
    rect({r.x, r.yMax() - w, r.width, w}, c);
    rect({r.x, r.y + w, w, r.height - 2 * w}, c);
    rect({r.xMax() - w, r.y + w, w, r.height - 2 * w}, c);
}

void OverlayPainter::image(const Rect& r, const std::shared_ptr<Texture>& texture, Color tint) {
    quad(batch(texture, false), r, 0, 0, 1, 1, tint);
}

void OverlayPainter::text(const Rect& r, const std::string& s, int pixelSize, Color c, TextAlignment align,
                          bool middle) {
    if (s.empty()) return;
    Font& font = Font::defaultFont();
    const Vector2 size = font.measure(s, pixelSize);
    // Each line takes its own place across the rectangle, so wrapped centred text stays centred.
    std::vector<float> lineX;
    size_t from = 0;
    // The <= gives text ending in a newline a last, empty line: "a\n" yields two entries in lineX,
    // and the glyph loop reads the second one when it meets the newline.
    while (from <= s.size()) {
        size_t to = s.find('\n', from);
        if (to == std::string::npos) to = s.size();
        const float width =
            align == TextAlignment::Left ? 0.0f : font.measure(s.substr(from, to - from), pixelSize).x;
        float x = r.x + TextInset;
        if (align == TextAlignment::Center) x = r.x + (r.width - width) * 0.5f;
        if (align == TextAlignment::Right) x = r.xMax() - width - TextInset;
        // Whole pixels keep glyphs sharp.
        lineX.push_back(std::round(x));
        from = to + 1;
    }
    // Text taller than r starts above it when centred, as nothing is clipped. A block 16 high in a
    // rectangle at y = 10, height 30, starts at 17.
    const float y = std::round(middle ? r.y + (r.height - size.y) * 0.5f : r.y);
    const Font::Atlas& a = font.atlas(pixelSize, s);
    Batch& b = batch(a.texture, true);
    size_t line = 0;
    float penX = lineX[0], penY = y;
    for (unsigned code : Font::decode(s)) {
        if (code == '\n') {
            penX = lineX[++line];
            penY += a.lineHeight;
            continue;
        }
        auto it = a.glyphs.find(code);
        if (it == a.glyphs.end()) it = a.glyphs.find('?');
        const Font::Glyph& g = it->second;
        // Glyphs without pixels, such as a space, add no quad but still move the pen.
        if (g.size.x > 0)
            quad(b, {penX + g.offset.x, penY + g.offset.y, g.size.x, g.size.y}, g.u0, g.v0, g.u1, g.v1, c);
        penX += g.advance;
    }
}

void OverlayPainter::flush(RenderBackend* backend) {
    if (backend)
        for (const Batch& b : batches_)
            backend->drawOverlay(b.vertices, b.texture.get(), b.alphaOnly);
    // Clears without a backend too, so shapes do not pile up from frame to frame.
    batches_.clear();
}

} // namespace engine
