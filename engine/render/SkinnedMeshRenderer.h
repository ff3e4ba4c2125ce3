#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Draws a mesh deformed by bones: vertex i follows bones[boneWeights[i].boneIndex[k]] with
/// the mesh's bind pose of that bone. Skinning runs in the vertex shader from a palette of
/// bone matrices; with `gpuSkinning` off, or more bones than a palette holds, it runs on the
/// CPU once per drawn frame.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    /// The bones, in the order the mesh's bone indices and bind poses use.
    std::vector<Handle<Transform>> bones;
    /// The skeleton's root; bounds are taken in its space when localBounds is set.
    Handle<Transform> rootBone;
    /// A fixed box in the root bone's space; when its extents are zero, bounds come from one
    /// box per bone around the vertices it moves, carried along with the bone.
    Bounds localBounds;
    /// Skin in the vertex shader when the mesh's bones fit one palette.
    bool gpuSkinning = true;
    /// A coarser copy of sharedMesh (the same bones and bind poses) that shadow maps draw when
    /// skinning in the vertex shader: a shadow shows no fine detail. Null: sharedMesh.
    std::shared_ptr<Mesh> shadowMesh;

    Bounds bounds() const override;
    const Mesh* drawMesh() override;
    Matrix4x4 drawMatrix() const override { return Matrix4x4::identity(); }
    const SkinPalette* gpuSkin() override;
    const Mesh* gpuShadowMesh() const override;
    /// The deformed mesh in world space, as drawn now (skinned on the CPU; for readers of posed
    /// vertices such as baking, physics and tests).
    const Mesh& bakeMesh() const;
    /// Per bone index of the mesh: from its space to the world, the bone's world matrix times
    /// its bind pose, or the renderer's own matrix for a bone that is gone or missing.
    std::vector<Matrix4x4> skinMatrices() const;

private:
    /// What the renderer works out once per mesh contents: for each bone index, the box
    /// around the vertices it moves in its bind space, and how many indices the mesh uses.
    struct BoneBoxes {
        const Mesh* mesh = nullptr;
        std::uint64_t version = 0;
        std::vector<Bounds> boxes;
        std::vector<bool> moves;
        size_t indexCount = 0;
        /// The most bones with weight on one vertex.
        int influences = 0;
    };
    const BoneBoxes& boneBoxes() const;
    bool skinned() const;

    mutable Mesh baked_;
    mutable std::uint64_t bakedFrame_ = ~std::uint64_t{0};
    mutable BoneBoxes boneBoxes_;
    SkinPalette palette_;
};

} // namespace engine
