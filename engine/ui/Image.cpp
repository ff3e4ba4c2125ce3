/*
 * Registers Image's colour, texture and raycastTarget for scene data; `enabled` is not registered,
 * so it keeps its default on loading.
 */
#include "engine/ui/Image.h"

#include "engine/render/AssetFields.h"

namespace engine {
namespace {
const auto reg = ComponentType<Image>("Image")
                     .field("color", &Image::color)
                     .field("texture", &Image::texture)
                     .field("raycastTarget", &Image::raycastTarget);
}
} // namespace engine
