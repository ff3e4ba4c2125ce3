/*
 * Works out how large a canvas unit is on the screen, which canvases are drawn and in what order,
 * and which canvas an object belongs to. The setters refuse values that the logarithms and the
 * blend in screenScaleFactor could not use, so the scale is computed without checking them again.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
const auto reg = ComponentType<Canvas>("Canvas")
                     .field("sortingOrder", &Canvas::sortingOrder)
                     .field("scaleMode", &Canvas::scaleMode)
                     .property<Vector2>("referenceResolution", &Canvas::referenceResolution,
                                        &Canvas::setReferenceResolution)
                     .property<float>("match", &Canvas::match, &Canvas::setMatch);
}

void Canvas::setReferenceResolution(Vector2 reference) {
    // Written as a negated condition so that NaN, which fails every comparison, is refused too.
    if (!(reference.x > 0 && reference.y > 0 && std::isfinite(reference.x) && std::isfinite(reference.y)))
        throw std::invalid_argument("referenceResolution must be two finite sizes above 0");
    reference_ = reference;
}

void Canvas::setMatch(float match) {
    if (!(match >= 0 && match <= 1)) throw std::invalid_argument("match must lie within 0 and 1");
    match_ = match;
}

float Canvas::scaleFactor(Vector2 screen) const {
    if (scaleMode == CanvasScaleMode::FixedPixels) return 1.0f;
    return screenScaleFactor(screen, reference_, match_);
}

float Canvas::scaleFactor() const {
    return scaleFactor(screenSize(engine()));
}

float screenScaleFactor(Vector2 screen, Vector2 reference, float match) {
    // A screen without area has no usable logarithm, so it gets the neutral factor.
    if (!(screen.x > 0 && screen.y > 0)) return 1.0f;
    // For 2560 x 720 against 1280 x 720 the logs are 1 and 0; a match of 0.5 blends them to 0.5, a
    // factor of about 1.41.
    const float logWidth = std::log2(screen.x / reference.x), logHeight = std::log2(screen.y / reference.y);
    return std::exp2(Mathf::lerp(logWidth, logHeight, match));
}

std::vector<Canvas*> drawnCanvases(Engine& engine) {
    std::vector<Canvas*> out;
    for (const auto& o : engine.scene().objects())
        if (o->alive() && o->activeInHierarchy())
            if (auto* c = o->getComponent<Canvas>(); c && c->enabled) out.push_back(c);
    // Stability keeps canvases of equal sortingOrder in scene order, so their overlap does not
    // change between frames.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

Canvas* canvasOf(const SceneObject& object) {
    // The walk starts at the object itself, and a disabled canvas still counts.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->sceneObject().getComponent<Canvas>()) return c;
    return nullptr;
}

float canvasScaleOf(const SceneObject& object) {
    const Canvas* c = canvasOf(object);
    return c ? c->scaleFactor() : 1.0f;
}

} // namespace engine
