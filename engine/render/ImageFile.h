#pragma once

#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace engine {

/// Writes pixels (rows from the bottom, as GL reads them) to a PNG file; throws EngineError
/// naming the file when it cannot.
void writePng(const std::string& file, const std::vector<Color32>& pixels, int width, int height);

} // namespace engine
