#pragma once

#include <string>

namespace engine {

class Font;

/// The text with line breaks put in at spaces so that no line is wider than `width` pixels at
/// a pixel size; its own '\n' breaks stay. A word wider than the width keeps a line of its own.
std::string wrapText(Font& font, const std::string& text, int pixelSize, float width);

} // namespace engine
