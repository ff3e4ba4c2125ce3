/*
 * Ties the camera to the gyroscope, puts the live picture on a plane and fires bullets.
 * onFirstFrame does the wiring: it enables the gyroscope, hooks the fire button to OnButtonDown
 * and starts the webcam texture. After that onFrame only turns the camera, and bullets come from
 * clicks.
 */
#include "scenes/camera/WebCamScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebCamTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace showcase {

namespace {
const auto reg = engine::ComponentType<WebCamScript>("WebCamScript")
                     .field("webCameraPlane", &WebCamScript::webCameraPlane)
                     .field("fireButton", &WebCamScript::fireButton)
                     .field("missileLocationObj", &WebCamScript::missileLocationObj)
                     .operation("OnButtonDown", &WebCamScript::OnButtonDown);
} // namespace

WebCamScript::WebCamScript() = default;
WebCamScript::~WebCamScript() = default;

void WebCamScript::onFirstFrame() {
    engine::Engine& eng = engine();
    engine::SceneObject* camParent = eng.createObject("camParent");
    camParent->transform().setPositionAndRotation({0, 0, 0}, engine::Quaternion::identity());
    eng.input().gyro.enabled = true;
    if (engine::isMobilePlatform()) {
        // The parent takes the camera's position before adopting it, so the quarter turn below
        // pivots about the camera and not about the world origin.
        camParent->transform().setPosition(transform().position());
        transform().setParent(&camParent->transform(), true);
        // This turn sits on the parent because onFrame overwrites the camera's local rotation each
        // frame.
        camParent->transform().rotate(engine::Vector3{1, 0, 0}, 90.0f, engine::Space::Self);
    }
    // The listener holds a handle, not a bare this, so a click after this component is destroyed
    // does nothing.
    const engine::Handle<WebCamScript> self(this);
    fireButton->onClick.add([self] {
        if (self) self->OnButtonDown();
    });
    webCamTexture_ = std::make_shared<engine::WebCamTexture>(eng);
    webCamTexture_->play();
    // Set once playing: the texture takes the camera's own size when it opens.
    webCameraPlane->requireComponent<engine::MeshRenderer>().material().setMainTexture(
        webCamTexture_->texture());
}

void WebCamScript::onFrame() {
    // A resting attitude of (0, 0, 0, 1) becomes (0, 0, 0, -1), which is still no rotation.
    cameraRotation = cameraRotationOf(engine().input().gyro.attitude);
    transform().setLocalRotation(cameraRotation);
}

void WebCamScript::OnButtonDown() {
    engine::Engine& eng = engine();
    // Made straight from the template so that it keeps the template's own rotation.
    engine::SceneObject* bullet =
        eng.content() ? eng.content()->instantiate("bullet", eng.scene(), nullptr) : nullptr;
    // Reached both when the engine has no content and when the template yields no object.
    if (!bullet) throw engine::EngineError("the template 'bullet' does not exist");
    eng.scene().awaken(*bullet);
    bullet->transform().setPosition(missileLocationObj->transform().position());
    engine::Camera* main = engine::Camera::main(eng);
    if (!main) throw engine::MissingReferenceError("there is no main camera");
    bullet->requireComponent<engine::RigidBody>().addForce(main->transform().forward() * BulletForce,
                                                           engine::ForceMode::Force);
    // The delayed destroy bounds how many bullets pile up under steady clicking.
    eng.destroy(bullet, BulletLifeSeconds);
    requireComponent<engine::AudioSource>().play();
}

} // namespace showcase
