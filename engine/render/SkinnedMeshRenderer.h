#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Draws a mesh deformed by bones: vertex i follows bones[boneWeights[i].boneIndex[k]] with
/// the mesh's bind pose of that bone. Skinning runs on the CPU once per drawn frame.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    /// The bones, in the order the mesh's bone indices and bind poses use.
    std::vector<Handle<Transform>> bones;
    /// The skeleton's root; bounds are taken in its space when localBounds is set.
    Handle<Transform> rootBone;
    /// A fixed box in the root bone's space; when its extents are zero, bounds come from the
    /// skinned vertices.
    Bounds localBounds;

    Bounds bounds() const override;
    const Mesh* drawMesh() override;
    Matrix4x4 drawMatrix() const override { return Matrix4x4::identity(); }
    /// The deformed mesh in world space, as drawn now.
    const Mesh& bakeMesh() const;

private:
    mutable Mesh baked_;
    mutable std::uint64_t bakedFrame_ = ~std::uint64_t{0};
};

} // namespace engine
