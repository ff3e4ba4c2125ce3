#include "effects/SharpText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace showcase {

namespace {
const auto reg = engine::ComponentType<SharpText>("SharpText")
                     .field("sizeInUnits", &SharpText::sizeInUnits)
                     .field("textMesh", &SharpText::textMesh)
                     .field("mainCamera", &SharpText::mainCamera)
                     .operation("OnCameraSizeChange", &SharpText::OnCameraSizeChange);
}

float SharpText::size(engine::TextMesh& text, const engine::Camera& camera, float sizeInUnits,
                      float screenHeight) {
    // The orthographic size is half the view's height, so H / (2 * size) is pixels per unit.
    const float sharpness = screenHeight / (camera.orthographicSize * 20.0f);
    text.fontSize = engine::Mathf::roundToInt(sharpness * sizeInUnits);
    text.characterSize = 1.0f / sharpness;
    return sharpness;
}

void SharpText::OnCameraSizeChange() {
    sharpness = size(*textMesh, *mainCamera, sizeInUnits, engine::screenSize(engine()).y);
}

} // namespace showcase
