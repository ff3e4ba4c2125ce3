#pragma once

// What the benchmarks that draw share: a headless GL context and backend, given to an engine's
// render system at a screen size, and the camera and sun of a simple stage. Declare it before
// the engine it serves, so that the engine (and its render system) goes first at the end.

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/platform/GlContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"

#include <memory>

namespace bench_support {

struct HeadlessGl {
    std::unique_ptr<engine::GlContext> context = engine::createHeadlessGlContext();
    engine::GlBackend backend{engine::Folders::processDefaults().assets};

    /// Draws `eng` through this backend at width x height pixels, adding a render system when it
    /// has none.
    engine::RenderSystem& attach(engine::Engine& eng, int width = 1280, int height = 720) {
        engine::RenderSystem* render = eng.system<engine::RenderSystem>();
        if (!render) render = &eng.addSystem(std::make_unique<engine::RenderSystem>(eng));
        render->setBackend(&backend);
        render->setScreenSize(width, height);
        return *render;
    }
};

/// A main camera at `position` looking at `target`, and a sun from the usual side.
inline void addCameraAndSun(engine::Engine& eng, engine::Vector3 position, engine::Vector3 target) {
    engine::SceneObject* cam = eng.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<engine::Camera>();
    cam->transform().setPosition(position);
    cam->transform().lookAt(target);
    eng.createObject("Sun")->addComponent<engine::Light>()->transform().setEulerAngles({35, 200, 0});
}

} // namespace bench_support
