/*
 * Resolves anchors, pivot and offsets to a screen rectangle by recursing up through the parents.
 * Nothing is cached here, so a change to an ancestor shows at the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
const auto reg = ComponentType<RectTransform>("RectTransform")
                     .field("anchorMin", &RectTransform::anchorMin)
                     .field("anchorMax", &RectTransform::anchorMax)
                     .field("pivot", &RectTransform::pivot)
                     .field("anchoredPosition", &RectTransform::anchoredPosition)
                     .field("sizeDelta", &RectTransform::sizeDelta);
}

// In an 800 by 600 parent at 0,0 the default anchors and pivot put the pivot at 400,300; a size of
// 100 by 30 then gives the rectangle 350,285,100,30.
Rect RectTransform::rectIn(const Rect& p) const {
    const float ax0 = p.x + anchorMin.x * p.width, ax1 = p.x + anchorMax.x * p.width;
    const float ay0 = p.y + anchorMin.y * p.height, ay1 = p.y + anchorMax.y * p.height;
    const float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::screenRect() const {
    const Vector2 s = screenSize(engine());
    Rect parent{0, 0, s.x, s.y};
    // Only the direct parent is asked: if it has no RectTransform, the whole screen is used, even
    // when an object further up has one.
    if (const Transform* t = transform().parent())
        if (auto* p = t->sceneObject().getComponent<RectTransform>()) parent = p->screenRect();
    return rectIn(parent);
}

} // namespace engine
