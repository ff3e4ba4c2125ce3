#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"

#include <memory>

namespace engine {
class WebCamTexture;
}

namespace showcase {

/// On the scene camera: shows the live camera picture on a plane, turns the camera with the
/// device's gyroscope, and fires a bullet with a sound at each click of the fire button.
class WebCamScript : public engine::Behaviour {
public:
    /// Force on each bullet along the camera's view, in continuous-force mode (newtons).
    static constexpr float BulletForce = 3000.0f;
    /// Seconds a bullet lives.
    static constexpr float BulletLifeSeconds = 3.0f;

    /// Carries a mesh renderer whose material shows the camera picture.
    engine::Handle<engine::SceneObject> webCameraPlane;
    engine::Handle<engine::Button> fireButton;
    /// Where bullets start.
    engine::Handle<engine::SceneObject> missileLocationObj;

    WebCamScript();
    ~WebCamScript() override;

    void onFirstFrame() override;
    void onFrame() override;
    /// Fires one bullet.
    void OnButtonDown();

    /// The gyroscope attitude (x, y, z, w, right-handed device frame) as a rotation of the
    /// left-handed scene: (x, y, -z, -w).
    static engine::Quaternion cameraRotationOf(engine::Quaternion attitude) {
        return {attitude.x, attitude.y, -attitude.z, -attitude.w};
    }
    const std::shared_ptr<engine::WebCamTexture>& webCamTexture() const { return webCamTexture_; }

private:
    engine::Quaternion cameraRotation = engine::Quaternion::identity();
    std::shared_ptr<engine::WebCamTexture> webCamTexture_;
};

} // namespace showcase
