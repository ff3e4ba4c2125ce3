/*
 * Registers Canvas as a component with sortingOrder as its field.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {
namespace {
const auto reg = ComponentType<Canvas>("Canvas").field("sortingOrder", &Canvas::sortingOrder);
}
} // namespace engine
