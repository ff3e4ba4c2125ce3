#pragma once

#include "engine/core/Behaviour.h"

#include <memory>

namespace engine {
class Material;
}

namespace avatar {

/// Sets the scene's sky and ambient light intensity whenever it is switched on.
class EnvPreset : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> skyboxMaterial;
    float ambientIntensity = 1.0f;

    void onActivated() override;
};

} // namespace avatar
