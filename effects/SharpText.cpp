#include "effects/SharpText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <sstream>
#include <string>

namespace showcase {

namespace {
std::string shortly(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

const auto reg = engine::ComponentType<SharpText>("SharpText")
                     .field("sizeInUnits", &SharpText::sizeInUnits)
                     .field("textMesh", &SharpText::textMesh)
                     .field("mainCamera", &SharpText::mainCamera)
                     .operation("OnCameraSizeChange", &SharpText::OnCameraSizeChange);
} // namespace

float SharpText::size(engine::TextMesh& text, const engine::Camera& camera, float sizeInUnits,
                      float screenHeight) {
    // The orthographic size is half the view's height, so H / (2 * size) is pixels per unit.
    const float sharpness = screenHeight / (camera.orthographicSize * 20.0f);
    const float fontSize = sharpness * sizeInUnits;
    // A camera of size 0 (or a text of absurd size) has no pixel density to size by; the text
    // stays as it is rather than taking an infinite or wrapped size.
    if (!std::isfinite(sharpness) || sharpness <= 0.0f)
        throw engine::EngineError("cannot size the text '" + text.sceneObject().name + "' for the camera '" +
                                  camera.sceneObject().name + "' of orthographic size " +
                                  shortly(camera.orthographicSize) + " on a screen " + shortly(screenHeight) +
                                  " pixels high");
    // 2^31 is the first float an int cannot hold.
    if (!(std::fabs(fontSize) < 2147483648.0f))
        throw engine::EngineError("cannot size the text '" + text.sceneObject().name + "' to " +
                                  shortly(sizeInUnits) + " units: the font size " + shortly(fontSize) +
                                  " is out of range");
    text.fontSize = engine::Mathf::roundToInt(fontSize);
    text.characterSize = 1.0f / sharpness;
    return sharpness;
}

void SharpText::OnCameraSizeChange() {
    sharpness = size(*textMesh, *mainCamera, sizeInUnits, engine::screenSize(engine()).y);
}

} // namespace showcase
