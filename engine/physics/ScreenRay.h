#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"

namespace engine {

/// The ray from the near plane through a screen point, for a camera given by its projection
/// times view matrix. Screen points are pixels from the bottom-left corner of a screen of
/// `screenSize` pixels (as Input reports touches).
Ray screenPointToRay(const Matrix4x4& viewProjection, Vector2 screenPoint, Vector2 screenSize);

} // namespace engine
