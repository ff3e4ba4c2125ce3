#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

namespace showcase {

/// Sizes a 3D text to the screen's pixel density under an orthographic camera, once at start
/// and whenever OnCameraSizeChange is called: the font is rasterised at a size that grows with
/// the density while the character size shrinks by the same factor.
class SharpText : public engine::Behaviour {
public:
    float sizeInUnits = 1.0f;
    engine::Handle<engine::TextMesh> textMesh;
    engine::Handle<engine::Camera> mainCamera;

    void onFirstFrame() override { OnCameraSizeChange(); }
    /// Recomputes the sizing from the camera's orthographic size and the screen height.
    void OnCameraSizeChange();
    /// The last computed scale: screen pixels per world unit divided by 10.
    float sharpnessValue() const { return sharpness; }

    /// Applies the sizing to `text` and returns the sharpness (shared with SharpText_Demo).
    /// Throws EngineError, leaving the text as it was, when the camera's orthographic size gives
    /// no positive finite sharpness or the font size would not fit an int.
    static float size(engine::TextMesh& text, const engine::Camera& camera, float sizeInUnits,
                      float screenHeight);

private:
    float sharpness = 0.0f;
};

} // namespace showcase
