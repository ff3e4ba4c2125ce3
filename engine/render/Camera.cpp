/*
 * Registers the camera's data fields and converts between world space and screen pixels. The
 * viewport in pixels sets the aspect ratio, which feeds the projection; projection times view
 * takes world points to clip space, and its inverse takes pixels back to rays. Nothing is cached,
 * so a change to a field, the transform or the screen size shows in the next call.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
const auto reg = ComponentType<Camera>("Camera")
                     .field("orthographic", &Camera::orthographic)
                     .field("fieldOfView", &Camera::fieldOfView)
                     .field("orthographicSize", &Camera::orthographicSize)
                     .field("nearClipPlane", &Camera::nearClipPlane)
                     .field("farClipPlane", &Camera::farClipPlane)
                     .field("rect", &Camera::rect)
                     .field("clearFlags", &Camera::clearFlags)
                     .field("backgroundColor", &Camera::backgroundColor)
                     .field("depth", &Camera::depth);
} // namespace

Camera* Camera::main(Engine& engine) {
    for (SceneObject* o : engine.findWithTag("MainCamera"))
        for (Camera* c : o->getComponents<Camera>())
            if (c->enabled) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    Vector2 s = screenSize(engine());
    return {rect.x * s.x, rect.y * s.y, rect.width * s.x, rect.height * s.y};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // A viewport without height yields 1 instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Unit scale keeps view-space z in world units even when the object is scaled.
    return Matrix4x4::trs(t.position(), t.rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return orthographic ? Matrix4x4::orthographic(orthographicSize, aspect(), nearClipPlane, farClipPlane)
                        : Matrix4x4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    const Matrix4x4 view = viewMatrix();
    const Vector3 v = view.multiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4{v.x, v.y, v.z, 1.0f};
    // Keeps the divide finite for points whose clip w is nearly zero.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Rect r = pixelRect();
    // Maps -1..1 to the viewport: 0.5 in one 800 pixels wide lands 600 pixels from its left edge.
    return {r.x + (clip.x / w + 1.0f) * 0.5f * r.width, r.y + (clip.y / w + 1.0f) * 0.5f * r.height, v.z};
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
    const Ray ray = screenPointToRay(screen);
    // The ray leaves the near plane; walk to the wanted distance along the view axis.
    const Vector3 fwd = transform().forward();
    const float along = Vector3::dot(ray.direction, fwd);
    const float startDepth = Vector3::dot(ray.origin - transform().position(), fwd);
    // Depth is measured along the view axis, so a slanted ray must go further: with depth 10,
    // start 0.3 and along 0.5 it travels 19.4. A ray nearly perpendicular to the axis, or pointing
    // backwards, gives its origin.
    return ray.getPoint(along > 1e-6f ? (screen.z - startDepth) / along : 0.0f);
}

Ray Camera::screenPointToRay(Vector2 screen) const {
    const Rect r = pixelRect();
    // Undoes the mapping in worldToScreenPoint; both must change together.
    const float nx = (screen.x - r.x) / r.width * 2.0f - 1.0f;
    const float ny = (screen.y - r.y) / r.height * 2.0f - 1.0f;
    const Matrix4x4 inv = (projectionMatrix() * viewMatrix()).inverse();
    const Vector3 nearPoint = inv.multiplyPoint({nx, ny, -1.0f});
    const Vector3 farPoint = inv.multiplyPoint({nx, ny, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

} // namespace engine
