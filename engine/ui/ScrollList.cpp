/*
 * Scrolls a vertical list inside this object's rectangle by wheel or by dragging. onFrame() turns
 * input into a scroll offset, and onAfterFrame() arranges the list, moves it by that offset and
 * culls the rows that do not fit. The offset is kept in canvas units, while pointer positions and
 * the culling test use screen pixels.
 */
#include "engine/ui/ScrollList.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayout.h"

#include <cmath>

namespace engine {

namespace {
const auto reg = ComponentType<ScrollList>("ScrollList")
                     .field("content", &ScrollList::content)
                     .field("wheelStep", &ScrollList::wheelStep)
                     .field("dragThreshold", &ScrollList::dragThreshold);

Rect rectOf(const SceneObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    return rt ? rt->screenRect() : Rect{};
}

Rect layoutRectOf(const SceneObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    return rt ? rt->layoutRect() : Rect{};
}
} // namespace

VerticalLayout* ScrollList::list() {
    // Searched only while the handle is empty, and only among direct children; the first one with
    // a VerticalLayout wins.
    if (!content)
        for (Transform* c : transform().children())
            if (auto* l = c->sceneObject().getComponent<VerticalLayout>()) {
                content = Handle<VerticalLayout>(l);
                break;
            }
    return content.get();
}

float ScrollList::maxScroll() const {
    // Reads the handle without searching, so until list() has found the content the range is 0 and
    // setScroll() clamps everything to the top.
    auto* l = content.get();
    if (!l) return 0.0f;
    return std::max(0.0f, l->contentHeight() - layoutRectOf(sceneObject()).height);
}

void ScrollList::setScroll(float pixels) {
    scroll_ = Mathf::clamp(pixels, 0.0f, maxScroll());
}

bool ScrollList::pointer(Vector2& pos, bool& held, bool& began) const {
    const Input& in = engine().input();
    const float h = screenSize(engine()).y;
    if (in.touchCount() > 0) {
        // A touch takes precedence over the mouse. Input counts y from the bottom, so it is
        // flipped to match the UI rectangles.
        const Touch& t = in.getTouch(0);
        pos = {t.position.x, h - t.position.y};
        began = t.phase == TouchPhase::Began;
        held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        return true;
    }
    const Vector2 m = in.mousePosition();
    pos = {m.x, h - m.y};
    began = in.getMouseButtonDown(0);
    held = in.getMouseButton(0);
    return true;
}

void ScrollList::onFirstFrame() {
    list();
}

void ScrollList::onFrame() {
    if (!list()) return;
    const Rect view = rectOf(sceneObject());
    // The pointer moves in screen pixels; the list scrolls in canvas units.
    const float f = canvasScaleOf(sceneObject());
    Vector2 pos;
    bool held = false, began = false;
    pointer(pos, held, began);
    // The raw wheel notches: the axis value is a tenth of a notch.
    const float notches = engine().input().getAxis("Mouse ScrollWheel") / Input::WheelStep;
    if (notches != 0.0f && view.contains(pos)) setScroll(scroll_ - notches * wheelStep);

    // Only the press must fall inside the view; a drag may then leave it and still scroll.
    if (began && view.contains(pos)) {
        tracking_ = true;
        dragging_ = false;
        pressAt_ = lastAt_ = pos;
    }
    if (tracking_ && held) {
        // The threshold is in canvas units: 5 units at factor 2 are 10 screen pixels.
        if (!dragging_ && std::fabs(pos.y - pressAt_.y) >= dragThreshold * f) {
            dragging_ = true;
            // The slider or button under the finger no longer follows it.
            if (auto* ui = engine().system<UiSystem>()) ui->eventSystem().cancelPress();
        }
        // Uses the step since the last frame, not since the press, so the list does not jump by
        // the threshold when dragging starts. Moving up 20 pixels at factor 2 adds 10 to the
        // offset.
        if (dragging_) setScroll(scroll_ - (pos.y - lastAt_.y) / f);
        lastAt_ = pos;
    } else if (!held) {
        tracking_ = dragging_ = false;
    }
}

void ScrollList::onAfterFrame() {
    apply();
}

void ScrollList::apply() {
    VerticalLayout* l = list();
    if (!l) return;
    l->arrange();
    setScroll(scroll_); // the list may have become shorter
    auto* rt = l->getComponent<RectTransform>();
    if (!rt) return;
    // Stretches the list across its parent's width, pins it to the top and keeps its height; an
    // offset of 40 puts its top 40 units above the parent's.
    rt->setActivePlacement({{0, 0}, {1, 0}, {0, 0}, {0, -scroll_}, {0, rt->activePlacement().sizeDelta.y}});
    const Rect view = rectOf(sceneObject());
    for (Transform* c : l->transform().children()) {
        SceneObject& row = c->sceneObject();
        auto* rowRect = row.getComponent<RectTransform>();
        if (!rowRect) continue;
        const Rect r = rowRect->screenRect();
        // Rows are measured after the move, so they reflect this frame's offset. A row must fit
        // whole, give or take half a pixel: in a view from 100 to 300, one from 290 to 320 is
        // culled.
        const bool inside = r.y >= view.y - 0.5f && r.yMax() <= view.yMax() + 0.5f;
        l->setCulled(row, !inside);
    }
}

} // namespace engine
