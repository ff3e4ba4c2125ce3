/*
 * Forwards pixel readback and blits to the backend an image belongs to; a blit uses the source's
 * backend and fills the whole destination.
 */
#include "engine/render/RenderImage.h"

#include "engine/render/RenderBackend.h"

namespace engine {

std::vector<Color32> RenderImage::readPixels() const {
    return backend_->readPixels(*this);
}

void blit(RenderImage& source, RenderImage& destination, Material* material) {
    source.backend().blit(
        source, &destination, material,
        Rect{0, 0, static_cast<float>(destination.width()), static_cast<float>(destination.height())});
}

} // namespace engine
