#pragma once

#include "engine/core/Behaviour.h"

#include <memory>

namespace engine {
class Cloth;
class Mesh;
} // namespace engine

namespace avatar {

/// Draws the cloth of its scene object: after every frame the nodes become the vertices of the
/// object's mesh (both faces, so the cloth shows from either side).
class ClothMesh : public engine::Behaviour {
public:
    void onCreated() override;
    void onAfterFrame() override;

    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

private:
    engine::Cloth* cloth_ = nullptr;
    std::shared_ptr<engine::Mesh> mesh_;
};

} // namespace avatar
