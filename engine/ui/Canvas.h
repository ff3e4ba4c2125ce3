#pragma once

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {

class Engine;

enum class CanvasScaleMode { ScaleWithScreen, FixedPixels };
NLOHMANN_JSON_SERIALIZE_ENUM(CanvasScaleMode, {{CanvasScaleMode::ScaleWithScreen, "ScaleWithScreen"},
                                               {CanvasScaleMode::FixedPixels, "FixedPixels"}})

/// The root of a retained UI: every UI element below it is drawn over the scene each frame, in
/// hierarchy order (later siblings on top); canvases draw in sortingOrder.
///
/// Its elements are laid out in canvas units: with ScaleWithScreen one unit is scaleFactor()
/// screen pixels, so a layout made for the reference resolution keeps its proportions on a
/// phone and on a 4K screen; with FixedPixels a unit is a pixel.
class Canvas : public Component {
public:
    /// The resolution the layout was made for; its default is the app's default window.
    static constexpr Vector2 DefaultReference{1280, 720};

    bool enabled = true;
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreen;

    Vector2 referenceResolution() const { return reference_; }
    /// Both sides above 0 and finite; throws std::invalid_argument otherwise.
    void setReferenceResolution(Vector2 reference);
    /// 0 follows the screen's width, 1 its height, between them a blend; default 0.5.
    float match() const { return match_; }
    /// Within [0, 1]; throws std::invalid_argument otherwise.
    void setMatch(float match);

    /// Screen pixels per canvas unit on a screen of this size.
    float scaleFactor(Vector2 screen) const;
    /// Screen pixels per canvas unit on the engine's screen.
    float scaleFactor() const;

private:
    Vector2 reference_ = DefaultReference;
    float match_ = 0.5f;
};

/// The factor of a ScaleWithScreen canvas: the width and height ratios of the screen to the
/// reference, blended in log space, 2^lerp(log2(w / refW), log2(h / refH), match). A blend in
/// log space keeps a portrait phone of the reference's area (720 x 1280 for 1280 x 720) at 1.
float screenScaleFactor(Vector2 screen, Vector2 reference, float match);

/// The enabled canvases of active objects of the engine's scene, in drawing order.
std::vector<Canvas*> drawnCanvases(Engine& engine);

/// Visits an object and its descendants, depth first in hierarchy order (the drawing order),
/// skipping inactive branches.
template <class F> void forEachActive(SceneObject& object, F&& visit) {
    if (!object.activeInHierarchy()) return;
    visit(object);
    for (Transform* c : object.transform().children())
        forEachActive(c->sceneObject(), visit);
}

/// The canvas on the object or its nearest ancestor with one; null outside every canvas.
Canvas* canvasOf(const SceneObject& object);
/// Screen pixels per canvas unit for a UI object: its canvas's factor, 1 outside a canvas.
float canvasScaleOf(const SceneObject& object);

} // namespace engine
