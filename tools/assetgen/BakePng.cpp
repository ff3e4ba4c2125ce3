#include "tools/assetgen/Bake.h"

// The generator's other sources carry their own copy of the writer; this one stays private to
// this file so that both can link into one program.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <stdexcept>

namespace assetgen {

namespace {
void writeRgba(const std::vector<std::uint8_t>& pixels, int size, const std::filesystem::path& file) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    if (!stbi_write_png(file.string().c_str(), size, size, 4, pixels.data(), size * 4))
        throw std::runtime_error("cannot write " + file.string());
}
} // namespace

void writeAlbedoPng(const BakedTexture& texture, const std::filesystem::path& file) {
    writeRgba(texture.albedo, texture.size, file);
}

void writeNormalPng(const BakedTexture& texture, const std::filesystem::path& file) {
    writeRgba(texture.normal, texture.size, file);
}

} // namespace assetgen
