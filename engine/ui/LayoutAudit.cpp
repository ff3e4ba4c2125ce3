/*
 * Walks the active objects under each drawn canvas once, testing text overflow for every enabled,
 * non-empty text and collecting the controls with their screen rectangles. Off-screen controls are
 * reported during that walk, while overlaps need the full list and are found in a second pass over
 * pairs. All sizes are compared in screen pixels with the same half-pixel allowance. The results
 * are plain values that keep paths rather than object pointers, so they can be described later.
 */
#include "engine/ui/LayoutAudit.h"

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OverlayPainter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
/// Pixels by which rectangles may run over before it counts: rounding, not layout.
constexpr float Slack = 0.5f;

struct Control {
    SceneObject* object;
    Rect rect;
};

// The walk starts at the parent, so a Selectable on the object itself does not count here;
// isControl() has tested for that first.
bool partOfSelectable(const SceneObject& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->sceneObject().getComponent<Selectable>()) return true;
    return false;
}

bool isControl(const SceneObject& o) {
    if (!o.getComponent<RectTransform>()) return false;
    if (o.getComponent<Selectable>()) return true;
    const Text* t = o.getComponent<Text>();
    return t && t->enabled && !t->text.empty() && !partOfSelectable(o);
}

// Starts at o itself, so an object contains itself as well as its descendants.
bool contains(const SceneObject& ancestor, const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->sceneObject() == &ancestor) return true;
    return false;
}

// Measures the shared width and height, which go negative when the rectangles lie apart. Both must
// exceed the allowance: spans 0..100 and 99.6..200 share 0.4 pixels and pass, while 0..100 and
// 99..200 share 1 and count if the heights overlap too.
bool overlapBeyondSlack(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > Slack && h > Slack;
}

bool insideScreen(const Rect& r, Vector2 screen) {
    return r.x >= -Slack && r.y >= -Slack && r.xMax() <= screen.x + Slack && r.yMax() <= screen.y + Slack;
}

/// The pixels a text needs: its drawn lines, and the inset from the side it is aligned to.
Vector2 neededFor(const Text& t) {
    Vector2 size = Font::defaultFont().measure(t.shownText(), t.pixelSize());
    if (t.alignment != TextAlignment::Center) size.x += OverlayPainter::TextInset;
    return size;
}

std::string rectText(const Rect& r) {
    // Rounds to whole pixels, so a reported overflow can print equal sizes: 100.2 needed in 99.6
    // shows as 100 in both places.
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f, %.0f x %.0f)", static_cast<double>(r.x),
                  static_cast<double>(r.y), static_cast<double>(r.width), static_cast<double>(r.height));
    return buf;
}
} // namespace

std::string LayoutProblem::describe() const {
    switch (kind) {
    case Kind::Overlap:
        return "'" + object + "' " + rectText(rect) + " overlaps '" + other + "'";
    case Kind::OffScreen:
        return "'" + object + "' " + rectText(rect) + " runs off the screen";
    case Kind::TextOverflow: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f x %.0f", static_cast<double>(needed.x),
                      static_cast<double>(needed.y));
        return "the text of '" + object + "' needs " + buf + " pixels, more than " + rectText(rect);
    }
    }
    return object;
}

std::vector<LayoutProblem> auditLayout(Engine& engine) {
    const Vector2 screen = screenSize(engine);
    std::vector<Control> controls;
    std::vector<LayoutProblem> problems;
    for (Canvas* c : drawnCanvases(engine))
        forEachActive(c->sceneObject(), [&](SceneObject& o) {
            // Labels of buttons are no controls of their own, but they overflow all the same.
            if (const Text* t = o.getComponent<Text>(); t && t->enabled && !t->text.empty()) {
                const Rect r = t->rect();
                const Vector2 needed = neededFor(*t);
                if (needed.x > r.width + Slack || needed.y > r.height + Slack)
                    problems.push_back(
                        {LayoutProblem::Kind::TextOverflow, o.transform().path(), "", r, needed});
            }
            if (!isControl(o)) return;
            const Rect r = o.getComponent<RectTransform>()->screenRect();
            controls.push_back({&o, r});
            if (!insideScreen(r, screen))
                problems.push_back({LayoutProblem::Kind::OffScreen, o.transform().path(), "", r, {}});
        });
    // Each pair is compared once, and the control collected earlier becomes the problem's object.
    // The list spans all canvases, so controls of different canvases are compared too.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control &a = controls[i], &b = controls[j];
            // A control lying inside its own ancestor is normal nesting, not an overlap.
            if (contains(*a.object, *b.object) || contains(*b.object, *a.object)) continue;
            if (overlapBeyondSlack(a.rect, b.rect))
                problems.push_back({LayoutProblem::Kind::Overlap,
                                    a.object->transform().path(),
                                    b.object->transform().path(),
                                    a.rect,
                                    {}});
        }
    return problems;
}

} // namespace engine
