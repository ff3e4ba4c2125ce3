#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// Draws the mesh of its object's MeshFilter, or its own `mesh` when set.
class MeshRenderer : public Renderer {
public:
    /// Used instead of a MeshFilter's mesh when set.
    std::shared_ptr<Mesh> mesh;

    /// The mesh drawn: `mesh`, else the MeshFilter's; nullptr if neither.
    const Mesh* sharedMesh() const;
    Bounds bounds() const override;
    const Mesh* drawMesh() override { return sharedMesh(); }
};

} // namespace engine
