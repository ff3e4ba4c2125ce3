/*
 * Looks up a material's named parameters and answers an unset name with a neutral value instead of
 * failing. An unset float therefore reads like one set to 0, so code that must tell the two apart
 * asks hasFloat first, as blendMode does.
 */
#include "engine/render/Material.h"

#include "engine/core/Object.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) {
    setShader(std::move(shader));
}

// Throws before assigning, so a refused null leaves the old shader in place and shader_ is
// non-null once construction succeeds.
void Material::setShader(std::shared_ptr<Shader> s) {
    if (!s) throw EngineError("a material needs a shader");
    shader_ = std::move(s);
}

float Material::getFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::getColor(const std::string& n) const {
    auto it = colors_.find(n);
    return it == colors_.end() ? Color::white() : it->second;
}

std::shared_ptr<Texture> Material::getTexture(const std::string& n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? nullptr : it->second;
}

Vector2 Material::getTextureOffset(const std::string& n) const {
    auto it = offsets_.find(n);
    return it == offsets_.end() ? Vector2{} : it->second;
}

Vector2 Material::getTextureScale(const std::string& n) const {
    auto it = scales_.find(n);
    return it == scales_.end() ? Vector2{1, 1} : it->second;
}

// A present "_Blend" wins, even at 0 beside "_Transparent" 1. Each mode takes the values within
// half a step of its number: 1.4 is Alpha, 1.5 is Additive, and 3.5 or -1 ends as Opaque.
BlendMode Material::blendMode() const {
    if (hasFloat("_Blend")) {
        const float b = getFloat("_Blend");
        if (b >= 0.5f && b < 1.5f) return BlendMode::Alpha;
        if (b >= 1.5f && b < 2.5f) return BlendMode::Additive;
        if (b >= 2.5f && b < 3.5f) return BlendMode::Premultiplied;
        return BlendMode::Opaque;
    }
    return getFloat("_Transparent") > 0.5f ? BlendMode::Alpha : BlendMode::Opaque;
}

} // namespace engine
