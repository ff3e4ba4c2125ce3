/*
 * Checks that the pixel count matches the size, reverses the row order in a copy and writes that
 * copy as a four-channel PNG.
 */
#include "engine/render/ImageFile.h"

#include "engine/core/Object.h"

#include <stb/stb_image_write.h>

#include <algorithm>

namespace engine {

void writePng(const std::string& file, const std::vector<Color32>& pixels, int width, int height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw EngineError("cannot write '" + file + "': pixel count does not match the size");
    // PNG rows run from the top.
    std::vector<Color32> flipped(pixels.size());
    // Output row 0 takes the last source row: with a height of 3, rows 0, 1, 2 come from 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width)], width,
                    &flipped[static_cast<size_t>(y) * static_cast<size_t>(width)]);
    // The last argument is the row length in bytes, four per pixel.
    if (!stbi_write_png(file.c_str(), width, height, 4, flipped.data(), width * 4))
        throw EngineError("cannot write the picture '" + file + "'");
}

} // namespace engine
