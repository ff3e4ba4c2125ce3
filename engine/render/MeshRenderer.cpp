/*
 * Picks the mesh a renderer draws and derives its world bounds. Both go through sharedMesh, so
 * what is drawn and what is measured agree. The pointer it returns owns nothing and lasts only
 * while the renderer or filter keeps the mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/AssetFields.h"
#include "engine/render/MeshFilter.h"

namespace engine {

namespace {
const auto reg = ComponentType<MeshRenderer>("MeshRenderer")
                     .field<std::vector<std::shared_ptr<Material>>>("materials", &MeshRenderer::materials)
                     .field("mesh", &MeshRenderer::mesh);
}

const Mesh* MeshRenderer::sharedMesh() const {
    if (mesh) return mesh.get();
    if (auto* f = sceneObject().getComponent<MeshFilter>()) return f->mesh.get();
    return nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = sharedMesh();
    // Without a mesh the result is a zero-size box at the object's position.
    if (!m) return {transform().position(), Vector3::zero()};
    return m->bounds().transformed(transform().localToWorldMatrix());
}

} // namespace engine
