#pragma once

#include "engine/core/Json.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerLeft, LowerCenter };
NLOHMANN_JSON_SERIALIZE_ENUM(TextAnchor, {{TextAnchor::UpperLeft, "UpperLeft"},
                                          {TextAnchor::UpperCenter, "UpperCenter"},
                                          {TextAnchor::MiddleLeft, "MiddleLeft"},
                                          {TextAnchor::MiddleCenter, "MiddleCenter"},
                                          {TextAnchor::LowerLeft, "LowerLeft"},
                                          {TextAnchor::LowerCenter, "LowerCenter"}})

/// Text as a mesh in the world, in its object's xy plane facing -z. Glyphs are rasterised at
/// `fontSize` pixels; ten such pixels make one world unit at a character size of 1, so a line
/// is fontSize × characterSize ÷ 10 units high.
class TextMesh : public Renderer {
public:
    /// World units per font pixel at characterSize 1.
    static constexpr float UnitsPerFontPixel = 0.1f;
    /// Font size used when fontSize is 0.
    static constexpr int DefaultFontSize = 13;

    std::string text = "Hello World";
    /// Pixel size the glyphs are rasterised at; 0 means DefaultFontSize.
    int fontSize = 0;
    /// Scales the whole text.
    float characterSize = 1.0f;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::UpperLeft;

    /// The pixel size actually used.
    int effectiveFontSize() const { return fontSize > 0 ? fontSize : DefaultFontSize; }
    /// Size of the text in its object's space (before the transform's scale).
    Vector2 localSize() const;
    Bounds bounds() const override;
    const Mesh* drawMesh() override;
    /// The font atlas the mesh's UVs point into.
    std::shared_ptr<Texture> atlasTexture() const;

private:
    void rebuild() const;
    mutable Mesh mesh_;
    mutable std::string builtText_;
    mutable int builtSize_ = -1;
    mutable float builtCharSize_ = -1;
    mutable TextAnchor builtAnchor_ = TextAnchor::UpperLeft;
    mutable Color builtColor_;
};

} // namespace engine
