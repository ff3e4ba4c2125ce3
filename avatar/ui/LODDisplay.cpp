/*
 * Shows the current level of detail on a 3D text that hangs from this object. The first frame
 * looks up the main camera and the ZELSimpleLOD beside it and makes the label from its template.
 * Each later frame rewrites the text if the level changed and turns it about the vertical axis in
 * line with the camera.
 */
#include "avatar/ui/LODDisplay.h"

#include "avatar/ui/ZELSimpleLOD.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

namespace avatar {

namespace {
const auto reg =
    engine::ComponentType<LODDisplay>("LODDisplay").field("LODDisplayPrefab", &LODDisplay::LODDisplayPrefab);
}

// Level 2 gives "LOD #2"; level -3 gives "LOD #0/-3".
std::string LODDisplay::LabelFor(int level) {
    return (level < 0 ? "LOD #0/" : "LOD #") + std::to_string(level);
}

void LODDisplay::onFirstFrame() {
    if (engine::Camera* cam = engine::Camera::main(engine()))
        _cameraTransform = engine::Handle<engine::Transform>(&cam->transform());
    _simpleLOD = engine::Handle<ZELSimpleLOD>(getComponent<ZELSimpleLOD>());
    if (LODDisplayPrefab.empty()) {
        engine().log().devWarning("No LOD Display prefab set on " + sceneObject().name);
        return;
    }
    engine::SceneObject* label =
        engine().instantiate(LODDisplayPrefab, transform().position(), transform().rotation(), &transform());
    // The label is a child of this object, so these local values keep it 2 units above the object
    // as it moves.
    label->transform().setLocalPosition({0, 2, 0});
    label->transform().setLocalEulerAngles({0, 180, 0});
    _lodDisplay = engine::Handle<engine::TextMesh>(label->getComponentInChildren<engine::TextMesh>(true));
}

void LODDisplay::onFrame() {
    ZELSimpleLOD* lod = _simpleLOD.get();
    engine::TextMesh* text = _lodDisplay.get();
    if (!lod || !text) return;
    const int level = lod->CurrentLOD();
    // The last level is remembered so that the string is built only on a change, not every frame.
    if (level != _lastSetLevel) {
        _lastSetLevel = level;
        text->text = LabelFor(level);
    }
    // Without a main camera the label keeps its last direction.
    engine::Transform* cam = _cameraTransform.get();
    if (!cam) return;
    engine::Vector3 dir = transform().position() - cam->position();
    // Dropping the height difference keeps the label upright when the camera looks from above or
    // below.
    dir.y = 0;
    text->transform().setRotation(engine::Quaternion::lookRotation(dir, engine::Vector3::up()));
}

} // namespace avatar
