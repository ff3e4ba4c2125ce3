#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinPalette.h"

#include <memory>
#include <vector>

namespace engine {

/// Something drawn: a mesh in world space with materials (one per sub-mesh; the first is used
/// for the whole mesh when there is one). The render system tracks which cameras see it.
class Renderer : public Component {
public:
    bool enabled = true;
    std::vector<std::shared_ptr<Material>> materials;

    /// The first material (shared with every renderer that uses it); nullptr if none.
    std::shared_ptr<Material> sharedMaterial() const {
        return materials.empty() ? nullptr : materials.front();
    }
    void setSharedMaterial(std::shared_ptr<Material> m);
    /// A copy of the first material owned by this renderer alone, made on first use, so that
    /// changes to it do not reach other renderers.
    Material& material();

    /// The world-space box around what is drawn.
    virtual Bounds bounds() const = 0;
    /// The mesh to draw this frame, in the space of drawMatrix(); nullptr draws nothing.
    virtual const Mesh* drawMesh() = 0;
    virtual Matrix4x4 drawMatrix() const;
    /// For a renderer that skins in the vertex shader this frame: its bind-pose mesh and bone
    /// palette, drawn instead of drawMesh() by a backend that skins. nullptr: draw drawMesh().
    virtual const SkinPalette* gpuSkin() { return nullptr; }
    /// For a renderer that skins in the vertex shader: a cheaper mesh on the same bones that
    /// shadow maps draw instead of the palette's. nullptr: the palette's mesh.
    virtual const Mesh* gpuShadowMesh() const { return nullptr; }

    /// Seen by at least one camera in the last rendered frame.
    bool isVisible() const { return visible_; }

private:
    friend class RenderSystem;
    bool visible_ = false;
    bool ownsMaterial_ = false;
};

} // namespace engine
