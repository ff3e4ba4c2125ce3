/*
 * Registers the component and, on each frame, passes its text, camera and the current screen
 * height to SharpText::size, keeping the result; when that call throws, the previous sharpness
 * stays.
 */
#include "effects/SharpText_Demo.h"

#include "effects/SharpText.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace showcase {

namespace {
const auto reg = engine::ComponentType<SharpText_Demo>("SharpText_Demo")
                     .field("sizeInUnits", &SharpText_Demo::sizeInUnits)
                     .field("textMesh", &SharpText_Demo::textMesh)
                     .field("mainCamera", &SharpText_Demo::mainCamera);
}

void SharpText_Demo::onFrame() {
    sharpness = SharpText::size(*textMesh, *mainCamera, sizeInUnits, engine::screenSize(engine()).y);
}

} // namespace showcase
