/*
 * Runs the rendering part of a frame: render() gathers the enabled cameras and renderers of active
 * objects, updates which renderers are in view, then draws if a backend is set. Visibility comes
 * first and does not depend on the backend, so onLeftView also works without one. Drawing goes
 * camera by camera, either straight to the screen or through a chain of images when the camera's
 * object has image filters. Scene settings are reset on unload, while features and screen size
 * stay.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SystemRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

RenderSettings& RenderSettings::of(Engine& engine) {
    auto* system = engine.system<RenderSystem>();
    if (!system) throw EngineError("the engine has no render system");
    return system->settings();
}

// Usable without a render system, unlike RenderSettings::of(), which throws; the fallback is 1280
// by 720.
Vector2 screenSize(Engine& engine) {
    if (auto* system = engine.system<RenderSystem>()) return system->screenSize();
    return {static_cast<float>(RenderSystem::DefaultWidth), static_cast<float>(RenderSystem::DefaultHeight)};
}

void RenderSystem::setScreenSize(int width, int height) {
    // Checked before either member is written, so a rejected call leaves the previous size intact.
    if (width <= 0 || height <= 0) throw EngineError("screen size must be positive");
    width_ = width;
    height_ = height;
}

std::vector<Camera*> RenderSystem::cameras() const {
    std::vector<Camera*> out;
    for (const auto& o : engine_->scene().objects())
        if (o->alive() && o->activeInHierarchy())
            for (Camera* c : o->getComponents<Camera>())
                if (c->enabled) out.push_back(c);
    // The sort must be stable so that cameras of equal depth keep the order in which they were
    // collected. Depths 1, 0, 0 come out as the two zeros in their old order, then the 1, which
    // draws over them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

std::vector<Renderer*> RenderSystem::renderers() const {
    std::vector<Renderer*> out;
    for (const auto& o : engine_->scene().objects())
        if (o->alive() && o->activeInHierarchy())
            for (Renderer* r : o->getComponents<Renderer>())
                if (r->enabled) out.push_back(r);
    return out;
}

void RenderSystem::render() {
    // Both lists are gathered once, so the visibility pass and the drawing work from the same
    // cameras and renderers.
    const auto cams = cameras();
    const auto rends = renderers();
    updateVisibility(cams, rends);
    if (backend_) draw(cams, rends);
}

void RenderSystem::updateVisibility(const std::vector<Camera*>& cams, const std::vector<Renderer*>& rends) {
    // One frustum per camera, worked out up front rather than again for every renderer.
    std::vector<Frustum> frusta;
    frusta.reserve(cams.size());
    for (Camera* c : cams)
        frusta.push_back(c->frustum());

    std::vector<Handle<SceneObject>> leftView;
    for (Renderer* r : rends) {
        const Bounds b = r->bounds();
        // One camera is enough to count as seen. With no cameras the test is false for every
        // renderer, so all that were visible leave the view.
        const bool seen =
            std::any_of(frusta.begin(), frusta.end(), [&](const Frustum& f) { return f.intersects(b); });
        // Compares with the flag of the previous pass before it is overwritten below, so the hook
        // follows the change from seen to unseen and does not repeat while the renderer stays out
        // of view.
        if (r->visible_ && !seen) leftView.emplace_back(&r->sceneObject());
        r->visible_ = seen;
    }
    // Hooks run after the pass, so that a behaviour that destroys or moves things cannot upset it.
    for (const Handle<SceneObject>& h : leftView) {
        // An earlier hook in this loop may have destroyed or deactivated the object, hence the
        // handle and the second check.
        SceneObject* o = h.get();
        if (!o || !o->activeInHierarchy()) continue;
        for (Behaviour* b : o->getComponents<Behaviour>())
            if ((b->hookMask() & HookLeftView) && b->isActiveAndEnabled())
                engine_->guarded(*b, "onLeftView", [b] { b->onLeftView(); });
    }
}

void RenderSystem::draw(const std::vector<Camera*>& cams, const std::vector<Renderer*>& rends) {
    FrameScene scene;
    scene.renderers = rends;
    scene.settings = &settings_;
    // Lights are gathered by the same rule as cameras and renderers, once for all cameras of the
    // frame.
    for (const auto& o : engine_->scene().objects())
        if (o->alive() && o->activeInHierarchy())
            for (Light* l : o->getComponents<Light>())
                if (l->enabled) scene.lights.push_back(l);

    backend_->beginFrame(width_, height_, features_);
    for (Camera* cam : cams) {
        std::vector<Behaviour*> filters;
        for (Behaviour* b : cam->sceneObject().getComponents<Behaviour>())
            if ((b->hookMask() & HookImageFilter) && b->isActiveAndEnabled()) filters.push_back(b);
        if (filters.empty()) {
            // A null target makes the backend draw into the camera's viewport of the screen, with
            // no image in between.
            backend_->drawCamera(*cam, scene, nullptr);
            continue;
        }
        // Filters run in component order, each from the previous one's result; the last one
        // draws into the camera's viewport of the screen. Images come cleared only where
        // something may show through: the camera's picture when the camera does not clear it
        // itself, and the ones between filters. The last filter draws over the screen as it
        // stands, so a filter that draws nothing leaves what was there, as without the camera.
        const Rect vp = cam->pixelRect();
        // The fraction is cut off, so 640.7 becomes 640, and a viewport narrower than one pixel
        // still gets an image of size 1.
        const int w = std::max(1, static_cast<int>(vp.width)), h = std::max(1, static_cast<int>(vp.height));
        const bool cameraClears =
            cam->clearFlags == ClearFlags::Skybox || cam->clearFlags == ClearFlags::SolidColor;
        std::unique_ptr<RenderImage> source = backend_->acquireImage(w, h, !cameraClears);
        backend_->drawCamera(*cam, scene, source.get());
        // With two filters the camera draws into A, the first filter reads A and writes B, and the
        // second reads B and writes the screen image.
        for (size_t i = 0; i < filters.size(); ++i) {
            Behaviour* f = filters[i];
            const bool last = i + 1 == filters.size();
            std::unique_ptr<RenderImage> destination =
                last ? backend_->acquireScreenImage(vp, false) : backend_->acquireImage(w, h);
            engine_->guarded(*f, "onImageFilter", [&] { f->onImageFilter(*source, *destination); });
            // Released only after the filter has read it. The backend may then hand it out again
            // for a later step, so a chain of any length holds at most two images at a time.
            backend_->releaseImage(*source);
            source = std::move(destination);
        }
        // After the loop, source is the last destination, the screen image, which has to be
        // released like the others.
        backend_->releaseImage(*source);
    }
}

void RenderSystem::sceneUnloading(Scene&) {
    // Assigning a fresh object restores the default ambient light and drops this system's
    // reference to the skybox material.
    settings_ = RenderSettings();
}

} // namespace engine

namespace engine {
namespace {
// The constant exists for its initialiser, which registers the factory during static
// initialisation; the factory then makes a render system for the engine it is given.
const bool registered = SystemRegistry::instance().add("render", 200, [](Engine& e) {
    return std::unique_ptr<EngineSystem>(std::make_unique<RenderSystem>(e));
});
}
} // namespace engine
