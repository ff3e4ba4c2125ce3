#pragma once

#include "engine/core/Behaviour.h"

#include <memory>
#include <string>

namespace engine {

class Mesh;

/// Shows the debug view's lines (DebugLines::shared()) as thin coloured strips in world space:
/// after every frame its object's mesh is rebuilt from the lines of that frame (or the frame
/// before, for lines drawn after it in the same hook). Put it on an object at the origin.
class DebugLinesRenderer : public Behaviour {
public:
    /// An unlit material that shows vertex colours.
    std::string material = "DebugLines";
    /// Strip width in world units.
    float width = 0.01f;

    void onCreated() override;
    void onAfterFrame() override;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace engine
