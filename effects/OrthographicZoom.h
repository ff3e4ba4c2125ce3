#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace showcase {

/// Swings an orthographic camera's size between two values, so that the sharp-text sample shows
/// its text re-sized every frame.
class OrthographicZoom : public engine::Behaviour {
public:
    engine::Handle<engine::Camera> camera;
    float minSize = 4.0f;
    float maxSize = 6.0f;
    float periodSeconds = 6.0f;
    void onFrame() override;
};

} // namespace showcase
