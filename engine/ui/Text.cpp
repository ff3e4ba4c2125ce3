/*
 * Registers Text's fields for scene data, except `enabled`, and works out the rectangle the text
 * is laid out in. The rectangle is computed on each call, so it follows the RectTransform and the
 * screen size.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const auto reg = ComponentType<Text>("Text")
                     .field("text", &Text::text)
                     .field("fontSize", &Text::fontSize)
                     .field("color", &Text::color)
                     .field("alignment", &Text::alignment)
                     .field("middle", &Text::middle);
}

Rect Text::rect() const {
    if (auto* rt = sceneObject().getComponent<RectTransform>()) return rt->screenRect();
    const Vector2 s = screenSize(engine());
    return {0, 0, s.x, s.y};
}

} // namespace engine
