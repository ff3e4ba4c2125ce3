/*
 * Copies the component's sky and ambient values into the render system's settings when it is
 * attached. Changing the fields later has no effect until onAttach runs again, and the last
 * Environment attached decides the values.
 */
#include "engine/render/Environment.h"

#include "engine/core/Engine.h"
#include "engine/render/AssetFields.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
const auto reg = ComponentType<Environment>("Environment")
                     .field("skybox", &Environment::skybox)
                     .field("ambientLight", &Environment::ambientLight)
                     .field("ambientIntensity", &Environment::ambientIntensity);
}

void Environment::onAttach() {
    // An engine without rendering (a logic test) has no sky to set.
    auto* system = engine().system<RenderSystem>();
    if (!system) return;
    RenderSettings& s = system->settings();
    s.skybox = skybox;
    s.ambientLight = ambientLight;
    s.ambientIntensity = ambientIntensity;
}

} // namespace engine
