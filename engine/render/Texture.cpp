/*
 * Makes and edits the pixels a texture keeps in main memory: blank, from an image file, from six
 * cube faces or in one colour. Pixels are addressed by a byte index worked out from x, y and the
 * width. None of the writers here touches the version, so pixels edited after the GPU took its
 * copy need a call to apply().
 */
#include "engine/render/Texture.h"

#include "engine/core/Object.h"

#include <stb/stb_image.h>

namespace engine {

Texture::Texture(int width, int height, Kind kind) : width_(width), height_(height), kind_(kind) {
    if (width <= 0 || height <= 0) throw EngineError("a texture needs a positive size");
    // All bytes start at 255, so a new texture is opaque white.
    faces_.assign(
        static_cast<size_t>(faceCount()),
        std::vector<std::uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255));
}

Color32 Texture::getPixel(int x, int y, int faceIndex) const {
    const auto& f = face(faceIndex);
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. x must stay below the
    // width, as at() checks only the byte index against the end of the face.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {f.at(i), f.at(i + 1), f.at(i + 2), f.at(i + 3)};
}

void Texture::setPixel(int x, int y, Color32 c, int faceIndex) {
    auto& f = face(faceIndex);
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    f.at(i) = c.r;
    f.at(i + 1) = c.g;
    f.at(i + 2) = c.b;
    f.at(i + 3) = c.a;
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, so the copy below can count on w * h * 4
    // bytes.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) throw EngineError("cannot read image '" + path + "': " + stbi_failure_reason());
    auto t = std::make_shared<Texture>(w, h);
    std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, t->face().begin());
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::loadCube(const std::string& folder) {
    std::shared_ptr<Texture> cube;
    for (int i = 0; i < 6; ++i) {
        auto f = loadFile(folder + "/" + FaceNames[i] + ".png");
        if (f->width() != f->height())
            throw EngineError("cube face '" + folder + "/" + FaceNames[i] + "' is not square");
        // The first face sets the size, and the others have to match it because each copy replaces
        // a whole face.
        if (!cube) cube = std::make_shared<Texture>(f->width(), f->height(), Kind::Cube);
        if (f->width() != cube->width()) throw EngineError("cube faces of '" + folder + "' differ in size");
        cube->face(i) = f->face();
    }
    cube->wrap = Wrap::Clamp;
    // A sky's faces span a quarter turn each, so a screen of any usual size magnifies them:
    // smaller copies would never be read, and without them each lookup skips choosing one.
    cube->mipmaps = false;
    return cube;
}

std::shared_ptr<Texture> Texture::solid(Color32 c, int size) {
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->setPixel(x, y, c);
    return t;
}

} // namespace engine
