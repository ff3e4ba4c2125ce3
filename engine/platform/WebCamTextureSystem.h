#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

/// Brings the engine's playing camera textures up to date before the frame is drawn.
class WebCamTextureSystem : public EngineSystem {
public:
    explicit WebCamTextureSystem(Engine& engine) : engine_(&engine) {}
    void render() override;

private:
    Engine* engine_;
};

} // namespace engine
