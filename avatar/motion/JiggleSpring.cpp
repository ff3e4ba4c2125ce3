/*
 * Advances a bone's spring by one frame: the bone is reset, a dynamic point is pulled toward the
 * target ahead of it, and the bone is turned and stretched toward that point. The caller must keep
 * the JiggleMotion between calls, as velocity and dynamic point build on their last values.
 */
#include "avatar/motion/JiggleSpring.h"

namespace avatar {

using engine::Quaternion;
using engine::Vector3;

Vector3 JiggleTargetPoint(const engine::Transform& bone, Vector3 boneAxis, float targetDistance) {
    return bone.position() + bone.transformDirection(boneAxis * targetDistance);
}

Vector3 StepJiggle(engine::Transform& bone, const JiggleAxes& axes, float targetDistance,
                   const JiggleSpringSettings& s, float scaleFactor, JiggleMotion& m) {
    // An all-zero world rotation means "no rotation of its own": the bone takes its parent's axes.
    bone.setLocalRotation(Quaternion::identity());
    // Up and target are read before lookAt, so they do not follow the jiggle itself.
    const Vector3 up = bone.transformDirection(axes.upDirection);
    const Vector3 target = JiggleTargetPoint(bone, axes.boneAxis, targetDistance);

    m.force = (target - m.dynamicPosition) * s.stiffness;
    m.force.y -= s.gravity / 10.0f;
    // The mass must not be zero.
    m.acceleration = m.force / s.mass;
    m.velocity = m.velocity + m.acceleration * (1.0f - s.damping);
    m.dynamicPosition = m.dynamicPosition + (m.velocity + m.force);

    bone.lookAt(m.dynamicPosition, up);
    if (axes.extraRotation) bone.rotate(*axes.extraRotation, engine::Space::Self);

    if (s.squashAndStretch) {
        // With axis (0, 0, 1), lag 0.5 and default stretches, z becomes 1.1 and x and y 0.925,
        // before scaleFactor.
        const float lag = (m.dynamicPosition - target).magnitude();
        auto axisScale = [&](float axisComponent) {
            return axisComponent != 0.0f ? 1.0f + lag * s.frontStretch : 1.0f - lag * s.sideStretch;
        };
        bone.setLocalScale(
            Vector3{axisScale(axes.boneAxis.x), axisScale(axes.boneAxis.y), axisScale(axes.boneAxis.z)} *
            scaleFactor);
    }
    return target;
}

} // namespace avatar
