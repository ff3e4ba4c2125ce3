/*
 * Places child rows one below another and remembers which rows it hid itself. setCulled()
 * deactivates a row and records it in culled_; arrange() uses that record to tell culled rows,
 * which keep their space, from rows hidden for other reasons, which take none. The height of the
 * stack is then written back to the object's own rectangle, if it has one.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
const auto reg = ComponentType<VerticalLayout>("VerticalLayout")
                     .field("spacing", &VerticalLayout::spacing)
                     .field("paddingLeft", &VerticalLayout::paddingLeft)
                     .field("paddingRight", &VerticalLayout::paddingRight)
                     .field("paddingTop", &VerticalLayout::paddingTop)
                     .field("paddingBottom", &VerticalLayout::paddingBottom);
}

bool VerticalLayout::isCulled(const SceneObject& row) const {
    return std::any_of(culled_.begin(), culled_.end(),
                       [&](const Handle<SceneObject>& h) { return h.get() == &row; });
}

void VerticalLayout::setCulled(SceneObject& row, bool culled) {
    // Empties out handles that no longer point to a row, so that they do not pile up.
    std::erase_if(culled_, [](const Handle<SceneObject>& h) { return !h; });
    const bool ours = isCulled(row);
    if (culled) {
        // A row hidden for its own reasons is not ours to show again.
        if (ours || !row.activeSelf()) return;
        culled_.emplace_back(&row);
        row.setActive(false);
    } else if (ours) {
        std::erase_if(culled_, [&](const Handle<SceneObject>& h) { return h.get() == &row; });
        row.setActive(true);
    }
}

void VerticalLayout::arrange() {
    float y = paddingTop;
    bool first = true;
    for (Transform* child : transform().children()) {
        SceneObject& row = child->sceneObject();
        auto* rt = row.getComponent<RectTransform>();
        if (!rt || (!row.activeSelf() && !isCulled(row))) continue;
        if (!first) y += spacing;
        first = false;
        const float rowHeight = rt->activePlacement().sizeDelta.y;
        // A stretched row stores its width as a difference from the parent's: with 6 on each side,
        // -12 makes a row 188 wide in a list 200 wide.
        rt->setActivePlacement(
            {{0, 0}, {1, 0}, {0, 0}, {paddingLeft, y}, {-(paddingLeft + paddingRight), rowHeight}});
        y += rowHeight;
    }
    // Two rows of 30 with the default spacing and padding give 6 + 30 + 4 + 30 + 6 = 76; without
    // rows the padding alone gives 12.
    height_ = y + paddingBottom;
    if (auto* own = getComponent<RectTransform>()) {
        RectPlacement p = own->activePlacement();
        p.sizeDelta.y = height_;
        own->setActivePlacement(p);
    }
}

} // namespace engine
