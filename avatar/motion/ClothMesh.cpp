/*
 * Mirrors the simulated cloth nodes into a drawable two-sided mesh. Creation finds or adds the
 * mesh filter, gives it a fresh mesh and fills it at once; later frames rewrite the vertices and
 * rebuild the triangles when their count changes.
 */
#include "avatar/motion/ClothMesh.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Cloth.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ClothMesh>("ClothMesh");
}

void ClothMesh::onCreated() {
    cloth_ = sceneObject().getComponent<engine::Cloth>();
    auto* filter = sceneObject().getComponent<engine::MeshFilter>();
    if (!filter) filter = sceneObject().addComponent<engine::MeshFilter>();
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = sceneObject().name + " cloth";
    filter->mesh = mesh_;
    onAfterFrame();
}

void ClothMesh::onAfterFrame() {
    if (!cloth_) return;
    const auto& nodes = cloth_->nodePositions();
    const auto n = static_cast<std::uint32_t>(nodes.size());
    // The nodes are stored twice, front 0..n-1 and back n..2n-1, so that each face gets its own
    // normals.
    mesh_->vertices.resize(2 * n);
    mesh_->uv.resize(2 * n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const engine::Vector3 local = transform().inverseTransformPoint(nodes[i]);
        mesh_->vertices[i] = mesh_->vertices[n + i] = local;
        const int x = static_cast<int>(i) % cloth_->resolutionX,
                  y = static_cast<int>(i) / cloth_->resolutionX;
        // Node 7 of a cloth 5 nodes wide is x 2, y 1, so u is 2 / 4 = 0.5. Both resolutions must
        // be at least 2.
        mesh_->uv[i] =
            mesh_->uv[n + i] = {static_cast<float>(x) / static_cast<float>(cloth_->resolutionX - 1),
                                static_cast<float>(y) / static_cast<float>(cloth_->resolutionY - 1)};
    }
    if (mesh_->triangles.size() != 2 * cloth_->triangles().size()) {
        mesh_->triangles = cloth_->triangles();
        const auto& front = cloth_->triangles();
        // Swapping two corners reverses the winding: with n = 4, (0, 1, 2) gains the back triangle
        // (4, 6, 5).
        for (size_t t = 0; t + 2 < front.size(); t += 3)
            mesh_->triangles.insert(mesh_->triangles.end(),
                                    {front[t] + n, front[t + 2] + n, front[t + 1] + n});
    }
    mesh_->recalculateNormals();
    mesh_->recalculateBounds();
    mesh_->markModified();
}

} // namespace avatar
