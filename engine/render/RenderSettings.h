#pragma once

#include "engine/math/Color.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

class Engine;

/// The scene's sky and ambient light; reset when a scene is unloaded.
struct RenderSettings {
    /// Drawn behind everything by cameras that clear to the sky; null draws the camera's colour.
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.4f, 0.42f, 0.48f, 1.0f};
    /// Scales the ambient light (and the sky's contribution to it).
    float ambientIntensity = 1.0f;

    /// The settings of the engine's render system; throws EngineError when it has none.
    static RenderSettings& of(Engine& engine);
};

} // namespace engine
