#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

namespace {
const auto reg = ComponentType<Light>("Light")
                     .field("type", &Light::type)
                     .field("color", &Light::color)
                     .field("intensity", &Light::intensity)
                     .field("range", &Light::range);
}

} // namespace engine
