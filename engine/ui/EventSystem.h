#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {

class Engine;
class Selectable;
class OverlayPainter;

/// Routes the pointer (mouse button 0, or the first touch) to the retained UI of the scene's
/// canvases and draws them. It knows the selected object and whether the pointer is over UI.
class EventSystem {
public:
    /// The event system of the engine's UI system; throws EngineError without one.
    static EventSystem& of(Engine& engine);

    explicit EventSystem(Engine& engine) : engine_(&engine) {}

    /// The object last pressed (a button, slider or toggle); empty when none.
    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void setSelectedGameObject(SceneObject* o) { selected_ = Handle<SceneObject>(o); }
    /// True when the pointer is over a UI element that catches it (as of this frame's input).
    bool isPointerOverGameObject() const { return pointerOver_; }

    /// Handles this frame's pointer input (the UI system calls it once a frame).
    void process();
    /// Draws every canvas of the scene.
    void draw(OverlayPainter& painter);
    /// Forgets the press and selection (scene change).
    void reset();
    /// Takes the pointer away from the control it pressed: it gets no more drags and no
    /// release (a scroll list that starts scrolling takes the pointer over).
    void cancelPress() { pressed_.reset(); }

private:
    /// One hit-testable element of the canvases, in drawing order.
    struct Element {
        SceneObject* object;
        Rect rect;
        Selectable* selectable;
        bool catchesPointer;
    };
    std::vector<Element> elements() const;
    /// The pointer this frame in top-left pixels; false when there is none.
    bool pointer(Vector2& pos, bool& down, bool& held, bool& up) const;

    Engine* engine_;
    Handle<SceneObject> selected_;
    Handle<Selectable> pressed_;
    Vector2 pointerPos_;
    bool pointerOver_ = false;
};

} // namespace engine
