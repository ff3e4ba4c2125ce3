#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace engine {

/// Scene data that sets the scene's sky and ambient light when it is loaded.
class Environment : public Component {
public:
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.4f, 0.42f, 0.48f, 1.0f};
    float ambientIntensity = 1.0f;

    void onAttach() override;
};

} // namespace engine
