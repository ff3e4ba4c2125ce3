#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace showcase {

/// Puts its object back where it started when it falls below `floorY`, so that a walker who
/// gets past the world's edge is not left falling for ever.
class FallRespawn : public engine::Behaviour {
public:
    /// World height below which the object counts as fallen.
    float floorY = -10.0f;

    void onFirstFrame() override;
    void onFrame() override;

private:
    engine::Vector3 start;
};

} // namespace showcase
