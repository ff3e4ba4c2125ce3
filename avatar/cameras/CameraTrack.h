#pragma once

#include "engine/core/Behaviour.h"

namespace avatar {

/// Keeps the camera turned toward its target about the vertical axis and moves it toward or
/// away from the target, horizontally, with the scroll wheel. The camera's height never changes.
class CameraTrack : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> target;

    void onFrame() override;
    void onAfterFrame() override;
};

} // namespace avatar
