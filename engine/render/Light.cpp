/*
 * Registers Light and its editable fields during static initialisation; `type` goes by the name
 * "lightType" there.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

namespace {
const auto reg = ComponentType<Light>("Light")
                     .field("lightType", &Light::type)
                     .field("color", &Light::color)
                     .field("intensity", &Light::intensity)
                     .field("range", &Light::range);
}

} // namespace engine
