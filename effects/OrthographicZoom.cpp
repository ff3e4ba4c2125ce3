/*
 * Drives a camera's orthographic size along a cosine of the engine's time.
 */
#include "effects/OrthographicZoom.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

#include <cmath>

namespace showcase {

namespace {
const auto reg = engine::ComponentType<OrthographicZoom>("OrthographicZoom")
                     .field("camera", &OrthographicZoom::camera)
                     .field("fromSize", &OrthographicZoom::fromSize)
                     .field("toSize", &OrthographicZoom::toSize)
                     .field("periodSeconds", &OrthographicZoom::periodSeconds);
}

void OrthographicZoom::onFrame() {
    // A period of zero or less holds the phase at 0, so the size stays at fromSize.
    const float phase = periodSeconds > 0 ? static_cast<float>(engine().time().time()) / periodSeconds : 0.0f;
    // With the default fields, 1.5 seconds gives phase 0.25, t 0.5 and size 3.5.
    const float t = 0.5f - 0.5f * std::cos(phase * 2.0f * 3.14159265f);
    camera->orthographicSize = fromSize + (toSize - fromSize) * t;
}

} // namespace showcase
