/*
 * Copies its sky material and ambient intensity into the engine's shared render settings each time
 * it is activated. Nothing is restored here on deactivation, so the settings stay until something
 * else writes them.
 */
#include "avatar/ui/EnvPreset.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/AssetFields.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<EnvPreset>("EnvPreset")
                     .field("skyboxMaterial", &EnvPreset::skyboxMaterial)
                     .field("ambientIntensity", &EnvPreset::ambientIntensity);
}

void EnvPreset::onActivated() {
    if (!engine().system<engine::RenderSystem>()) return; // nothing to light without a renderer
    engine::RenderSettings& s = engine::RenderSettings::of(engine());
    // Each setting is written only when it differs, so activating the same preset again leaves the
    // settings untouched.
    if (s.skybox != skyboxMaterial) s.skybox = skyboxMaterial;
    if (s.ambientIntensity != ambientIntensity) s.ambientIntensity = ambientIntensity;
}

} // namespace avatar
