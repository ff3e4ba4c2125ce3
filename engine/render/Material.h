#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

/// How a transparent material combines with what is behind it, kept in its "_Blend" float (a
/// material with "_Transparent" 1 and no "_Blend" is Alpha).
enum class BlendMode {
    /// Nothing: the surface is opaque.
    Opaque = 0,
    /// colour × alpha + behind × (1 − alpha).
    Alpha = 1,
    /// colour × alpha + behind: light that adds up (fire, glow, sparks), order-independent.
    Additive = 2,
    /// colour + behind × (1 − alpha): the colour is already multiplied by its alpha, so one
    /// texture can both glow (alpha 0) and cover (alpha 1).
    Premultiplied = 3,
};

/// A shader with named parameter values. Materials are shared assets: every renderer that
/// holds one sees a change at once.
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material&) = default;

    /// The resource name it was loaded under ("Skybox2_7/Skybox2_7"), or a name given in code.
    std::string name;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> s);

    bool hasFloat(const std::string& n) const { return floats_.count(n) != 0; }
    /// 0 when unset.
    float getFloat(const std::string& n) const;
    void setFloat(const std::string& n, float v) { floats_[n] = v; }
    bool hasColor(const std::string& n) const { return colors_.count(n) != 0; }
    /// White when unset.
    Color getColor(const std::string& n) const;
    void setColor(const std::string& n, Color c) { colors_[n] = c; }
    /// From "_Blend", else Alpha for "_Transparent" materials, else Opaque.
    BlendMode blendMode() const;
    /// The "_Color" parameter.
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }

    std::shared_ptr<Texture> getTexture(const std::string& n) const;
    void setTexture(const std::string& n, std::shared_ptr<Texture> t) { textures_[n] = std::move(t); }
    /// UV offset of a texture parameter (added to the mesh's coordinates).
    Vector2 getTextureOffset(const std::string& n) const;
    void setTextureOffset(const std::string& n, Vector2 o) { offsets_[n] = o; }
    Vector2 getTextureScale(const std::string& n) const;
    void setTextureScale(const std::string& n, Vector2 s) { scales_[n] = s; }
    std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
    void setMainTextureOffset(Vector2 o) { setTextureOffset("_MainTex", o); }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

private:
    std::shared_ptr<Shader> shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vector2> offsets_;
    std::map<std::string, Vector2> scales_;
};

} // namespace engine
