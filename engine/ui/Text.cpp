/*
 * Turns a text component's settings into what gets drawn, working out its rectangle, font size in
 * pixels and wrapped string afresh on each call from the object's current placement and canvas
 * scale.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OverlayPainter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextWrap.h"

#include <algorithm>

namespace engine {

namespace {
const auto reg = ComponentType<Text>("Text")
                     .field("text", &Text::text)
                     .field("fontSize", &Text::fontSize)
                     .field("color", &Text::color)
                     .field("alignment", &Text::alignment)
                     .field("middle", &Text::middle)
                     .field("wrap", &Text::wrap);
}

Rect Text::rect() const {
    if (auto* rt = sceneObject().getComponent<RectTransform>()) return rt->screenRect();
    const Vector2 s = screenSize(engine());
    return {0, 0, s.x, s.y};
}

int Text::pixelSize() const {
    // Size 14 at a canvas scale of 1.5 gives 21; the floor of 1 keeps a tiny scale from rounding
    // to 0.
    return std::max(1, Mathf::roundToInt(static_cast<float>(fontSize) * canvasScaleOf(sceneObject())));
}

std::string Text::shownText() const {
    if (!wrap || text.empty()) return text;
    // The inset comes off both sides before the lines are measured.
    return wrapText(Font::defaultFont(), text, pixelSize(), rect().width - 2 * OverlayPainter::TextInset);
}

} // namespace engine
