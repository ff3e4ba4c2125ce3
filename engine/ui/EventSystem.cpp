/*
 * Routes the pointer to UI elements and paints them. Each process call reads the touch or mouse,
 * collects the elements that catch the pointer, finds the topmost one under it and sends press,
 * drag and release to the selectable that took the press. Both hit testing and drawing walk the
 * canvases through drawnCanvases and forEachActive, so the element painted last is the first one
 * hit. The pressed element and pointer position kept by process also decide the hover and press
 * colours in draw.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayPainter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

EventSystem& EventSystem::of(Engine& engine) {
    auto* ui = engine.system<UiSystem>();
    if (!ui) throw EngineError("the engine has no UI system");
    return ui->eventSystem();
}

namespace {
Rect rectOf(SceneObject& o) {
    if (auto* rt = o.getComponent<RectTransform>()) return rt->screenRect();
    return {};
}
} // namespace

std::vector<EventSystem::Element> EventSystem::elements() const {
    std::vector<Element> out;
    for (Canvas* c : drawnCanvases(*engine_))
        forEachActive(c->sceneObject(), [&](SceneObject& o) {
            // This skips only the object itself; its children are still visited.
            if (!o.getComponent<RectTransform>()) return;
            auto* sel = o.getComponent<Selectable>();
            auto* img = o.getComponent<Image>();
            // A selectable catches the pointer even without an image. A plain image with
            // raycastTarget catches it as well, and so blocks whatever lies beneath it.
            const bool catches = sel || (img && img->enabled && img->raycastTarget);
            if (catches) out.push_back({&o, rectOf(o), sel, catches});
        });
    return out;
}

bool EventSystem::pointer(Vector2& pos, bool& down, bool& held, bool& up) const {
    const Input& in = engine_->input();
    const float h = screenSize(*engine_).y;
    // The first touch takes precedence over the mouse while any touch exists.
    if (in.touchCount() > 0) {
        const Touch& t = in.getTouch(0);
        // Input's y runs opposite to the UI's, so it is flipped: on a screen 720 high, 700 becomes
        // 20.
        pos = {t.position.x, h - t.position.y};
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // An ending touch counts as released and not held, so its last frame sends no drag.
        held = !up;
        return true;
    }
    const Vector2 m = in.mousePosition();
    pos = {m.x, h - m.y};
    down = in.getMouseButtonDown(0);
    held = in.getMouseButton(0);
    up = in.getMouseButtonUp(0);
    return true;
}

void EventSystem::process() {
    Vector2 pos;
    bool down = false, held = false, up = false;
    if (!pointer(pos, down, held, up)) return;
    pointerPos_ = pos;
    const auto els = elements();
    // Topmost first: later elements draw over earlier ones.
    const Element* hit = nullptr;
    for (auto it = els.rbegin(); it != els.rend(); ++it)
        if (it->rect.contains(pos)) {
            hit = &*it;
            break;
        }
    pointerOver_ = hit != nullptr;
    if (down) {
        // A new press forgets the old one even when it lands on nothing or on a disabled control;
        // the selection changes only when a control accepts the press.
        pressed_.reset();
        if (hit && hit->selectable && hit->selectable->interactable) {
            pressed_ = Handle<Selectable>(hit->selectable);
            selected_ = Handle<SceneObject>(hit->object);
            engine_->log().devInfo("UI press on '" + hit->object->name + "'");
            hit->selectable->pointerDown(pos.x);
        }
    }
    // Runs after the press handling, so a press and release within one frame still reach the same
    // control. The frame of the press sends no drag, since pointerDown already received that
    // position.
    if (Selectable* p = pressed_.get()) {
        if (held && !up && !down) p->pointerDrag(pos.x);
        if (up) {
            pressed_.reset();
            // The release is tested against the pressed control's own rectangle, not the topmost
            // hit, and measured before pointerUp can change the layout.
            const bool inside = rectOf(p->sceneObject()).contains(pos);
            // Listeners may load a scene or destroy objects; the press is already cleared.
            p->pointerUp(pos.x, inside);
        }
    }
}

void EventSystem::draw(OverlayPainter& painter) {
    for (Canvas* c : drawnCanvases(*engine_)) {
        // Control measures are canvas units too: a slider's knob is as wide on a 4K screen,
        // relative to the slider, as at the reference resolution.
        const float f = c->scaleFactor();
        // Outlines are whole pixels and never vanish: a factor of 0.4 gives 1 and 2.25 gives 2.
        const float line = std::max(1.0f, std::round(f));
        forEachActive(c->sceneObject(), [&](SceneObject& o) {
            auto* rt = o.getComponent<RectTransform>();
            if (!rt) return;
            const Rect r = rt->screenRect();
            const bool hovered = r.contains(pointerPos_);
            auto* sel = o.getComponent<Selectable>();
            const bool pressed = sel && pressed_.get() == sel;
            if (auto* img = o.getComponent<Image>(); img && img->enabled) {
                Color col = img->color;
                // Only buttons tint their image by state; images on other selectables keep their
                // own colour.
                if (sel && dynamic_cast<Button*>(sel)) col = col * sel->stateColor(hovered, pressed);
                if (img->texture)
                    painter.image(r, img->texture, col);
                else
                    painter.rect(r, col);
            } else if (auto* b = dynamic_cast<Button*>(sel)) {
                painter.rect(r, b->stateColor(hovered, pressed));
                painter.outline(r, b->interactable ? Color{0.55f, 0.70f, 0.95f, 0.9f} : b->disabledColor,
                                line);
            }
            if (auto* s = dynamic_cast<Slider*>(sel)) {
                const float span = s->maxValue - s->minValue;
                // Equal limits would divide by zero, so the knob then rests at the left. With
                // limits 0 and 10, a value of 2.5 gives 0.25.
                const float t = span != 0 ? Mathf::clamp01((s->value() - s->minValue) / span) : 0.0f;
                const float cy = r.y + r.height * 0.5f;
                painter.rect({r.x, cy - 3 * f, r.width, 6 * f}, s->stateColor(false, false));
                painter.rect({r.x, cy - 3 * f, r.width * t, 6 * f}, s->pressedColor);
                // The knob is 12 units wide and centred on the end of the fill. At factor 1, a
                // slider 200 wide at 0.25 fills 50 pixels and its knob spans 44 to 56; at either
                // extreme the knob overhangs by 6.
                painter.rect({r.x + r.width * t - 6 * f, r.y, 12 * f, r.height},
                             s->interactable ? Color{0.85f, 0.9f, 1, 1} : s->disabledColor);
            }
            if (auto* tg = dynamic_cast<Toggle*>(sel)) {
                // The box sits at the left edge, centred vertically: at factor 1, a height of 40
                // leaves 10 above and below. The mark is inset by 5 units on each side.
                const Rect box{r.x, r.y + (r.height - 20 * f) * 0.5f, 20 * f, 20 * f};
                painter.rect(box, tg->stateColor(hovered, pressed));
                painter.outline(box, {0.55f, 0.70f, 0.95f, 0.9f}, line);
                if (tg->isOn())
                    painter.rect({box.x + 5 * f, box.y + 5 * f, 10 * f, 10 * f}, {0.55f, 0.85f, 1, 1});
            }
            // Text comes last so that it lies over the object's own image or control; children are
            // painted afterwards and can cover it.
            if (auto* t = o.getComponent<Text>(); t && t->enabled)
                painter.text(r, t->shownText(), t->pixelSize(), t->color, t->alignment, t->middle);
        });
    }
}

// Drops the press without calling pointerUp, so an interrupted press never becomes a click.
void EventSystem::reset() {
    pressed_.reset();
    selected_.reset();
    pointerOver_ = false;
}

} // namespace engine
