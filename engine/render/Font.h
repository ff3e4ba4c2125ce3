#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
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
    /// The atlas and glyphs of one pixel size: the glyphs asked for so far.
    struct Atlas {
        int pixelSize = 0;
        std::shared_ptr<Texture> texture;
        std::map<unsigned, Glyph> glyphs;
        float ascent = 0;
        float descent = 0;
        float lineHeight = 0;
        std::uint64_t lastUse = 0;
    };
    /// Pixel sizes kept at once; the least recently used goes first.
    static constexpr size_t MaxAtlases = 12;

    /// Reads a .ttf file; throws EngineError when it cannot.
    explicit Font(const std::string& file);
    ~Font();
    /// The DejaVu Sans face the app uses for all text.
    static Font& defaultFont();

    /// The atlas for a pixel size (1..512) holding at least the characters of `text` (and
    /// '?', drawn for characters the font lacks). Valid until the next call.
    const Atlas& atlas(int pixelSize, const std::string& text = "");
    /// Width and height in pixels of the text at a pixel size; lines split at '\n'.
    Vector2 measure(const std::string& text, int pixelSize);
    /// The code points of UTF-8 text (invalid bytes read as Latin-1).
    static std::vector<unsigned> decode(const std::string& text);

private:
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    void build(Atlas& a, const std::vector<unsigned>& codes);
    std::map<int, Atlas> atlases_;
    std::uint64_t useCounter_ = 0;
};

} // namespace engine
