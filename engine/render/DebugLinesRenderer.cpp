/*
 * Turns the shared list of debug lines into one triangle mesh, drawn by a MeshRenderer on the same
 * object. onCreated makes the mesh and hands it to the MeshFilter; onAfterFrame then empties and
 * refills that same mesh, so it needs onCreated to have run first.
 */
#include "engine/render/DebugLinesRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Resources.h"

namespace engine {

namespace {
const auto reg = ComponentType<DebugLinesRenderer>("DebugLinesRenderer")
                     .field("material", &DebugLinesRenderer::material)
                     .field("width", &DebugLinesRenderer::width);
}

void DebugLinesRenderer::onCreated() {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "debug lines";
    auto* filter = sceneObject().getComponent<MeshFilter>();
    if (!filter) filter = sceneObject().addComponent<MeshFilter>();
    filter->mesh = mesh_;
    auto* renderer = sceneObject().getComponent<MeshRenderer>();
    if (!renderer) renderer = sceneObject().addComponent<MeshRenderer>();
    // When no material is loaded, the renderer keeps the materials it already had.
    if (auto m = Resources::loadMaterial(engine().folders().assets, material)) renderer->materials = {m};
}

void DebugLinesRenderer::onAfterFrame() {
    const long frame = engine().time().frameCount();
    const DebugLines& all = DebugLines::shared();
    const auto& now = all.lines(frame);
    // The choice is all or nothing: a single line in this frame's list hides the whole previous
    // list.
    const auto& lines = now.empty() ? all.lines(frame - 1) : now;
    mesh_->vertices.clear();
    mesh_->colors.clear();
    mesh_->normals.clear();
    mesh_->triangles.clear();
    for (const DebugLines::Line& l : lines) {
        const Vector3 along = l.end - l.start;
        // A line without length has no direction to build strips around, so it adds no vertices.
        if (along.magnitude() <= 0.0f) continue;
        // Two crossed strips, so the line shows from every side.
        const Vector3 a =
            Vector3::cross(along, std::abs(along.normalized().y) < 0.9f ? Vector3::up() : Vector3::right())
                .normalized() *
            (width * 0.5f);
        // a and b are each half the width long and at right angles to the line, so stepping by
        // minus and plus one of them spans the full width: 0.01 puts the edges 0.005 to either
        // side.
        const Vector3 b = Vector3::cross(along, a).normalized() * (width * 0.5f);
        for (Vector3 side : {a, b}) {
            // Taken before the four corners are added, so the indices below start at this strip's
            // own first corner: 0 for the first strip, 4 for the second.
            const auto base = static_cast<std::uint32_t>(mesh_->vertices.size());
            for (Vector3 p : {l.start - side, l.start + side, l.end + side, l.end - side}) {
                // Line ends are in world space but mesh vertices are in object space; this undoes
                // the object's own transform.
                mesh_->vertices.push_back(transform().inverseTransformPoint(p));
                mesh_->colors.push_back(l.color);
                mesh_->normals.push_back(Vector3::up());
            }
            // Two triangles, then the same two with reversed winding, so back-face culling hides
            // the strip from neither side.
            mesh_->triangles.insert(mesh_->triangles.end(),
                                    {base, base + 1, base + 2, base, base + 2, base + 3, base, base + 2,
                                     base + 1, base, base + 3, base + 2});
        }
    }
    mesh_->recalculateBounds();
    mesh_->markModified();
}

} // namespace engine
