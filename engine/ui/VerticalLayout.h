#pragma once

#include "engine/core/Behaviour.h"

#include <vector>

namespace engine {

class SceneObject;

/// Stacks the children of its object top to bottom, each stretched to the object's width and
/// as tall as its own sizeDelta.y, and makes the object as tall as the stack. Children that a
/// scroll list culled still take their place, so that scrolling does not move the others.
class VerticalLayout : public Behaviour {
public:
    /// Canvas units between rows.
    float spacing = 4.0f;
    /// Canvas units around the rows.
    float paddingLeft = 6.0f, paddingRight = 6.0f, paddingTop = 6.0f, paddingBottom = 6.0f;

    /// Places the rows now (also done every frame).
    void arrange();
    /// The height of the stack, padding included, as of the last arrange().
    float contentHeight() const { return height_; }
    /// Shows or hides a row without taking it out of the stack.
    void setCulled(SceneObject& row, bool culled);

    void onAfterFrame() override { arrange(); }

private:
    bool isCulled(const SceneObject& row) const;

    std::vector<Handle<SceneObject>> culled_;
    float height_ = 0.0f;
};

} // namespace engine
