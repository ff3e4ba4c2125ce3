#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

namespace showcase {

/// SharpText's sizing, run every frame, so the text stays sharp while the camera zooms.
class SharpText_Demo : public engine::Behaviour {
public:
    float sizeInUnits = 1.0f;
    engine::Handle<engine::TextMesh> textMesh;
    engine::Handle<engine::Camera> mainCamera;

    void onFrame() override;
    float sharpnessValue() const { return sharpness; }

private:
    float sharpness = 0.0f;
};

} // namespace showcase
