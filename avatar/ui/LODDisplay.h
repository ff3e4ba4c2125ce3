#pragma once

#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
class TextMesh;
}

namespace avatar {

class ZELSimpleLOD;

/// A label above the avatar showing its level of detail, turned to face the camera.
class LODDisplay : public engine::Behaviour {
public:
    /// Template of the label, carrying a 3D text.
    std::string LODDisplayPrefab;

    /// The label's text for a level: "LOD #2", or "LOD #0/-1" below the offset.
    static std::string LabelFor(int level);
    engine::TextMesh* label() const { return _lodDisplay.get(); }

    void onFirstFrame() override;
    void onFrame() override;

private:
    engine::Handle<engine::TextMesh> _lodDisplay;
    int _lastSetLevel = -1;
    engine::Handle<engine::Transform> _cameraTransform;
    engine::Handle<ZELSimpleLOD> _simpleLOD;
};

} // namespace avatar
