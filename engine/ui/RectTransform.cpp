/*
 * Computes where a UI element lies by resolving its anchors against its parent's rectangle, up to
 * the topmost element, which is placed in the whole screen. The work is done in canvas units and
 * scaled to pixels only at the end. Each query reads the current screen size and the fields
 * afresh, so a change of either shows in the next call. On a portrait screen the optional portrait
 * values take precedence, both when reading and when writing a placement.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"

#include <stdexcept>

namespace engine {

/// The portrait placement in data: an object of some of the five placement values.
template <> struct FieldCodec<std::optional<PortraitPlacement>> {
    using Member = std::optional<Vector2> PortraitPlacement::*;
    // One table drives both read() and write(), so the two agree on the key names; the error text
    // in read() lists them separately.
    static constexpr std::pair<const char*, Member> Values[] = {
        {"anchorMin", &PortraitPlacement::anchorMin},
        {"anchorMax", &PortraitPlacement::anchorMax},
        {"pivot", &PortraitPlacement::pivot},
        {"anchoredPosition", &PortraitPlacement::anchoredPosition},
        {"sizeDelta", &PortraitPlacement::sizeDelta}};

    static void read(std::optional<PortraitPlacement>& value, const Json& j, ReferenceResolver&,
                     const std::string& where) {
        if (j.is_null()) {
            value.reset();
            return;
        }
        if (!j.is_object())
            throw std::invalid_argument("expected an object of placement values, got " + j.dump());
        // Filled aside and assigned at the end, so a bad key or value throws with the old
        // placement intact.
        PortraitPlacement p;
        for (const auto& [key, v] : j.items()) {
            bool known = false;
            for (const auto& [name, member] : Values)
                if (key == name) {
                    p.*member = readFieldValue<Vector2>(v, where + "." + key);
                    known = true;
                }
            if (!known)
                throw std::invalid_argument("unknown placement value '" + key +
                                            "' (anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)");
        }
        value = p;
    }
    static Json write(const std::optional<PortraitPlacement>& value, const ReferenceResolver&) {
        // Null reads back as no portrait placement, whereas an empty object reads back as one that
        // replaces nothing yet.
        if (!value) return nullptr;
        Json out = Json::object();
        for (const auto& [name, member] : Values)
            if (const auto& v = (*value).*member) out[name] = *v;
        return out;
    }
};

namespace {
const auto reg = ComponentType<RectTransform>("RectTransform")
                     .field("anchorMin", &RectTransform::anchorMin)
                     .field("anchorMax", &RectTransform::anchorMax)
                     .field("pivot", &RectTransform::pivot)
                     .field("anchoredPosition", &RectTransform::anchoredPosition)
                     .field("sizeDelta", &RectTransform::sizeDelta)
                     .field("portrait", &RectTransform::portrait);
}

// The pivot serves twice: it picks the point between the anchors and the point of the element that
// is put there. In an 800 x 600 parent at the origin, the default values give x = 400 - 50 = 350
// and y = 300 - 15 = 285. With x anchors 0 and 1 and sizeDelta.x = -20, the width is 780 and x is
// 10, a margin of 10 on each side.
Rect RectPlacement::rectIn(const Rect& p) const {
    const float ax0 = p.x + anchorMin.x * p.width, ax1 = p.x + anchorMax.x * p.width;
    const float ay0 = p.y + anchorMin.y * p.height, ay1 = p.y + anchorMax.y * p.height;
    const float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

RectPlacement RectTransform::placement(bool portraitScreen) const {
    RectPlacement p{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    // Each value falls back on its own, so data may move an element in portrait and keep its size.
    if (portraitScreen && portrait) {
        p.anchorMin = portrait->anchorMin.value_or(p.anchorMin);
        p.anchorMax = portrait->anchorMax.value_or(p.anchorMax);
        p.pivot = portrait->pivot.value_or(p.pivot);
        p.anchoredPosition = portrait->anchoredPosition.value_or(p.anchoredPosition);
        p.sizeDelta = portrait->sizeDelta.value_or(p.sizeDelta);
    }
    return p;
}

RectPlacement RectTransform::activePlacement() const {
    return placement(isPortrait(screenSize(engine())));
}

void RectTransform::setActivePlacement(const RectPlacement& p) {
    if (portrait && isPortrait(screenSize(engine()))) {
        // Fills all five values, so from here on none of the portrait ones follows the element's
        // own. An element without a portrait placement takes the branch below on any screen, which
        // changes both orientations.
        portrait = PortraitPlacement{p.anchorMin, p.anchorMax, p.pivot, p.anchoredPosition, p.sizeDelta};
        return;
    }
    anchorMin = p.anchorMin;
    anchorMax = p.anchorMax;
    pivot = p.pivot;
    anchoredPosition = p.anchoredPosition;
    sizeDelta = p.sizeDelta;
}

float RectTransform::scaleFactor() const {
    return canvasScaleOf(sceneObject());
}

Rect RectTransform::layoutRect() const {
    // Only the direct parent is asked. If it has no RectTransform, the element is placed as a
    // topmost one: a 1600 x 900 screen with factor 2 is a root of 800 x 450 units.
    if (const Transform* t = transform().parent())
        if (auto* p = t->sceneObject().getComponent<RectTransform>()) return rectIn(p->layoutRect());
    const Vector2 s = screenSize(engine());
    const float f = scaleFactor();
    return rectIn({0, 0, s.x / f, s.y / f});
}

Rect RectTransform::screenRect() const {
    const Rect r = layoutRect();
    const float f = scaleFactor();
    return {r.x * f, r.y * f, r.width * f, r.height * f};
}

} // namespace engine
