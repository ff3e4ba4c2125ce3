#include "avatar/cameras/CameraTrack.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace avatar {

namespace {
const auto reg = engine::ComponentType<CameraTrack>("CameraTrack").field("target", &CameraTrack::target);
}

void CameraTrack::onFrame() {
    engine::Transform* t = target.get();
    const float wheel = engine().input().getAxis("Mouse ScrollWheel");
    if (!t || wheel == 0.0f) return;
    // A tenth of the horizontal offset per frame: the approach slows near the target and never
    // passes it; only the wheel's direction counts.
    const engine::Vector3 v = (t->position() - transform().position()) / 10.0f;
    const engine::Vector3 step{v.x, 0, v.z};
    transform().setPosition(wheel < 0 ? transform().position() + step : transform().position() - step);
}

void CameraTrack::onAfterFrame() {
    engine::Transform* t = target.get();
    if (!t) return;
    const engine::Vector3 local = transform().inverseTransformPoint(t->position());
    const float angle = std::atan2(local.x, local.z) * 57.29578f;
    transform().rotate({0, angle, 0}, engine::Space::World);
}

} // namespace avatar
