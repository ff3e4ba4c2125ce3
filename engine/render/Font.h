#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A TrueType font rasterised on demand into alpha atlases, one per pixel size.
class Font {
public:
    /// Glyph of one character at one pixel size: where it sits in the atlas and on the line.
    struct Glyph {
        /// Atlas rectangle in texture coordinates (0..1, v from the top).
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        /// Offset of the glyph's top-left from the pen position, pixels (y down).
        Vector2 offset;
        Vector2 size;
        float advance = 0;
    };
    /// The atlas and glyphs of one pixel size (printable ASCII and Latin-1).
    struct Atlas {
        int pixelSize = 0;
        std::shared_ptr<Texture> texture;
        std::map<unsigned, Glyph> glyphs;
        float ascent = 0;
        float descent = 0;
        float lineHeight = 0;
    };

    /// Reads a .ttf file; throws EngineError when it cannot.
    explicit Font(const std::string& file);
    ~Font();
    /// The DejaVu Sans face the app uses for all text.
    static Font& defaultFont();

    /// The atlas for a pixel size (1..512), made on first use.
    const Atlas& atlas(int pixelSize);
    /// Width and height in pixels of the text at a pixel size; lines split at '\n'.
    Vector2 measure(const std::string& text, int pixelSize);
    /// The code points of UTF-8 text (invalid bytes read as Latin-1).
    static std::vector<unsigned> decode(const std::string& text);

private:
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::map<int, Atlas> atlases_;
};

} // namespace engine
