/*
 * Manages the first material slot, which is either shared or a private copy as ownsMaterial_
 * records, and supplies the default draw matrix.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"

namespace engine {

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
    ownsMaterial_ = false;
}

Material& Renderer::material() {
    if (materials.empty() || !materials.front()) throw EngineError("renderer has no material");
    // Copies only once; setSharedMaterial clears the flag, so the next call after it copies the
    // new material.
    if (!ownsMaterial_) {
        auto copy = std::make_shared<Material>(*materials.front());
        copy->name += " (Instance)";
        materials.front() = copy;
        ownsMaterial_ = true;
    }
    return *materials.front();
}

Matrix4x4 Renderer::drawMatrix() const {
    return transform().localToWorldMatrix();
}

} // namespace engine
