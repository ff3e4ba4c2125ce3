/*
 * Turns a string into a mesh of textured quads, one for each glyph that has a width, and reports
 * its size and bounds. bounds() and drawMesh() both go through rebuild(), which compares the
 * public fields with those of the last build, so callers may change a field at any time and the
 * next query catches up. The default font measures in pixels, and the results are scaled to world
 * units.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"

namespace engine {

namespace {
const auto reg = ComponentType<TextMesh>("TextMesh")
                     .field("text", &TextMesh::text)
                     .field("fontSize", &TextMesh::fontSize)
                     .field("characterSize", &TextMesh::characterSize)
                     .field("color", &TextMesh::color)
                     .field("anchor", &TextMesh::anchor);
} // namespace

Vector2 TextMesh::localSize() const {
    Vector2 px = Font::defaultFont().measure(text, effectiveFontSize());
    return px * (characterSize * UnitsPerFontPixel);
}

std::shared_ptr<Texture> TextMesh::atlasTexture() const {
    return Font::defaultFont().atlas(effectiveFontSize(), text).texture;
}

// Const because bounds() is; only the mutable cache changes. builtSize_ starts at -1 while the
// effective size is above 0, so the first call builds the mesh even for an empty text.
void TextMesh::rebuild() const {
    const int size = effectiveFontSize();
    if (builtText_ == text && builtSize_ == size && builtCharSize_ == characterSize &&
        builtAnchor_ == anchor && builtColor_ == color)
        return;
    builtText_ = text;
    builtSize_ = size;
    builtCharSize_ = characterSize;
    builtAnchor_ = anchor;
    builtColor_ = color;

    Font& font = Font::defaultFont();
    const Vector2 total = font.measure(text, size);
    const Font::Atlas& a = font.atlas(size, text);
    const float k = characterSize * UnitsPerFontPixel;
    // The anchor point becomes the object's origin.
    float ox = 0, oy = 0;
    // Offsets are in font pixels with y up. A text 80 pixels wide starts at -40 when centred and
    // at 0 for the left anchors.
    switch (anchor) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        ox = -total.x * 0.5f;
        break;
    default:
        break;
    }
    // With a total height of 20, the first line's top sits at 10 for the middle anchors and at 20
    // for the lower ones, which puts the text's bottom at -10 or 0.
    switch (anchor) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
        oy = total.y * 0.5f;
        break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
        oy = total.y;
        break;
    default:
        break;
    }
    mesh_ = Mesh();
    mesh_.name = "text";
    float penX = 0, penY = 0;
    for (unsigned c : Font::decode(text)) {
        if (c == '\n') {
            penX = 0;
            penY += a.lineHeight;
            continue;
        }
        auto it = a.glyphs.find(c);
        if (it == a.glyphs.end()) it = a.glyphs.find('?');
        const Font::Glyph& g = it->second;
        // A glyph of zero width adds no quad but still moves the pen below.
        if (g.size.x > 0) {
            // Pixels run y down; the world runs y up.
            const float x0 = (ox + penX + g.offset.x) * k, x1 = x0 + g.size.x * k;
            const float y0 = (oy - penY - g.offset.y) * k, y1 = y0 - g.size.y * k;
            const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
            mesh_.vertices.insert(mesh_.vertices.end(), {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}});
            // Mesh UVs count v from the bottom of the image, the atlas from its top.
            mesh_.uv.insert(mesh_.uv.end(),
                            {{g.u0, 1 - g.v1}, {g.u1, 1 - g.v1}, {g.u1, 1 - g.v0}, {g.u0, 1 - g.v0}});
            for (int i = 0; i < 4; ++i) {
                mesh_.normals.push_back(Vector3::back());
                mesh_.colors.push_back(color);
            }
            // Lower left, upper left, upper right, then lower left, upper right, lower right:
            // clockwise seen from -z, which the GL backend takes as the front.
            mesh_.triangles.insert(mesh_.triangles.end(),
                                   {base, base + 3, base + 2, base, base + 2, base + 1});
        }
        penX += g.advance;
    }
    mesh_.markModified();
}

Bounds TextMesh::bounds() const {
    rebuild();
    return mesh_.bounds().transformed(transform().localToWorldMatrix());
}

const Mesh* TextMesh::drawMesh() {
    rebuild();
    return &mesh_;
}

} // namespace engine
