#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace showcase {

/// Swings an orthographic camera's size from `fromSize` to `toSize` and back, smoothly, once per
/// period, so that the sharp-text sample shows text sized once beside text sized every frame.
class OrthographicZoom : public engine::Behaviour {
public:
    engine::Handle<engine::Camera> camera;
    /// The size at start and at every whole period.
    float fromSize = 5.0f;
    /// The size half a period later.
    float toSize = 2.0f;
    float periodSeconds = 6.0f;
    void onFrame() override;
};

} // namespace showcase
