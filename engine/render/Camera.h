#pragma once

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/Frustum.h"

namespace engine {

class Engine;

/// What a camera draws behind the scene.
enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
NLOHMANN_JSON_SERIALIZE_ENUM(ClearFlags, {{ClearFlags::Skybox, "Skybox"},
                                          {ClearFlags::SolidColor, "SolidColor"},
                                          {ClearFlags::Depth, "Depth"},
                                          {ClearFlags::Nothing, "Nothing"}})

/// Looks along its object's +z and draws the scene into its viewport. Screen points are pixels
/// from the bottom-left corner (as Input reports touches); z of a screen point is the distance
/// in world units in front of the camera.
class Camera : public Component {
public:
    bool enabled = true;
    bool orthographic = false;
    /// Vertical field of view, degrees (perspective).
    float fieldOfView = 60.0f;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Viewport as fractions of the screen (0..1, from the bottom-left).
    Rect rect{0, 0, 1, 1};
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Cameras draw in increasing depth; a higher one draws over a lower one.
    float depth = 0.0f;

    /// The first enabled camera on an active object tagged "MainCamera"; nullptr if none.
    static Camera* main(Engine& engine);

    /// The viewport in screen pixels.
    Rect pixelRect() const;
    float aspect() const;
    /// World to camera space (camera space looks along +z, scale ignored).
    Matrix4x4 viewMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Frustum frustum() const { return Frustum::fromMatrix(projectionMatrix() * viewMatrix()); }

    /// Screen pixels (x, y) and distance in front of the camera (z).
    Vector3 worldToScreenPoint(Vector3 world) const;
    /// The world point at screen pixel (x, y), z units in front of the camera.
    Vector3 screenToWorldPoint(Vector3 screen) const;
    /// The ray from the near plane through a screen pixel.
    Ray screenPointToRay(Vector2 screen) const;
    Ray screenPointToRay(Vector3 screen) const { return screenPointToRay(Vector2{screen.x, screen.y}); }
};

} // namespace engine
