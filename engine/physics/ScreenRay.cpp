/*
 * Unprojects a screen point at two depths and joins the results into a ray.
 */
#include "engine/physics/ScreenRay.h"

namespace engine {

Ray screenPointToRay(const Matrix4x4& viewProjection, Vector2 screenPoint, Vector2 screenSize) {
    const Matrix4x4 inverse = viewProjection.inverse();
    // Maps pixels to -1..1: x = 200 on an 800 pixel wide screen gives -0.5.
    const float x = 2.0f * screenPoint.x / screenSize.x - 1.0f;
    const float y = 2.0f * screenPoint.y / screenSize.y - 1.0f;
    const Vector3 nearPoint = inverse.multiplyPoint({x, y, -1.0f});
    const Vector3 farPoint = inverse.multiplyPoint({x, y, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

} // namespace engine
