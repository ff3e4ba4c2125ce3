#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFeatures.h"
#include "engine/render/RenderSettings.h"

#include <vector>

namespace engine {

class Camera;
class Engine;
class Renderer;

/// The frame's rendering: works out which renderers the cameras see (calling onLeftView on the
/// behaviours of objects that dropped out of every camera's view), then, when a backend is set,
/// draws each camera in depth order and runs its image filters.
class RenderSystem : public EngineSystem {
public:
    /// Screen size used when nothing else says (pixels).
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;

    explicit RenderSystem(Engine& engine) : engine_(&engine) {}

    void render() override;
    void sceneUnloading(Scene& scene) override;

    /// Draws through `backend` from now on; null renders nothing (visibility still runs).
    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }
    void setScreenSize(int width, int height);
    Vector2 screenSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    RenderSettings& settings() { return settings_; }
    /// The optional features; they outlive scene loads.
    RenderFeatures& features() { return features_; }

    /// The enabled cameras of active objects, in drawing order (depth, then creation).
    std::vector<Camera*> cameras() const;
    /// The enabled renderers of active objects.
    std::vector<Renderer*> renderers() const;

private:
    void updateVisibility(const std::vector<Camera*>& cams, const std::vector<Renderer*>& rends);
    void draw(const std::vector<Camera*>& cams, const std::vector<Renderer*>& rends);

    Engine* engine_;
    RenderBackend* backend_ = nullptr;
    RenderSettings settings_;
    RenderFeatures features_;
    int width_ = DefaultWidth;
    int height_ = DefaultHeight;
};

/// The screen size in pixels: the render system's, or the default without one.
Vector2 screenSize(Engine& engine);

} // namespace engine
