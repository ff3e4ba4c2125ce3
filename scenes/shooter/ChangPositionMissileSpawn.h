#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace showcase {

/// Keeps its object (the missile spawn point) at the position of `cameraObj` every frame.
class ChangPositionMissileSpawn : public engine::Behaviour {
public:
    engine::Handle<engine::SceneObject> cameraObj;

    void onFrame() override;
};

} // namespace showcase
