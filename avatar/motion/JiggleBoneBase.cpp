/*
 * Moves a bone each frame with the shared jiggle step. Creation puts the dynamic point on the
 * target; after each frame a derived class gathers its axes and settings and calls StepOwnBone,
 * which runs StepJiggle on the object's own transform and the motion state kept between frames.
 * The diagnostic class also draws rays from the returned target and the updated state.
 */
#include "avatar/motion/JiggleBoneBase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/DebugLines.h"

namespace avatar {

using engine::Color;
using engine::Vector3;

namespace {
// The casts turn pointers to base-class members into pointers to members of the registered class,
// as the type of &JiggleBoneBase::boneAxis names the base.
const auto regDiagnostic =
    engine::ComponentType<ZEL_JiggleBoneDiagnostic>("ZEL_JiggleBoneDiagnostic")
        .field("boneAxis", static_cast<Vector3 ZEL_JiggleBoneDiagnostic::*>(&JiggleBoneBase::boneAxis))
        .field("targetDistance",
               static_cast<float ZEL_JiggleBoneDiagnostic::*>(&JiggleBoneBase::targetDistance))
        .field("upDirection", &ZEL_JiggleBoneDiagnostic::upDirection)
        .field("extraRotation", &ZEL_JiggleBoneDiagnostic::extraRotation)
        .field("bStiffness", &ZEL_JiggleBoneDiagnostic::bStiffness)
        .field("bMass", &ZEL_JiggleBoneDiagnostic::bMass)
        .field("bDamping", &ZEL_JiggleBoneDiagnostic::bDamping)
        .field("bGravity", &ZEL_JiggleBoneDiagnostic::bGravity)
        .field("SquashAndStretch", &ZEL_JiggleBoneDiagnostic::SquashAndStretch)
        .field("sideStretch", &ZEL_JiggleBoneDiagnostic::sideStretch)
        .field("frontStretch", &ZEL_JiggleBoneDiagnostic::frontStretch)
        .field("debugMode", &ZEL_JiggleBoneDiagnostic::debugMode);
const auto regBone =
    engine::ComponentType<ZELJiggleBone>("ZELJiggleBone")
        .field("boneAxis", static_cast<Vector3 ZELJiggleBone::*>(&JiggleBoneBase::boneAxis))
        .field("targetDistance", static_cast<float ZELJiggleBone::*>(&JiggleBoneBase::targetDistance))
        .field("bStiffness", &ZELJiggleBone::bStiffness)
        .field("bMass", &ZELJiggleBone::bMass)
        .field("bDamping", &ZELJiggleBone::bDamping)
        .field("bGravity", &ZELJiggleBone::bGravity)
        .field("SquashAndStretch", &ZELJiggleBone::SquashAndStretch)
        .field("sideStretch", &ZELJiggleBone::sideStretch)
        .field("frontStretch", &ZELJiggleBone::frontStretch);
} // namespace

void JiggleBoneBase::onCreated() {
    // Starting on the target avoids an initial offset that the first step would have to spring
    // back from.
    motion_.dynamicPosition = JiggleTargetPoint(transform(), boneAxis, targetDistance);
}

Vector3 JiggleBoneBase::StepOwnBone(const JiggleAxes& axes, const JiggleSpringSettings& s) {
    // The 1.0f is the neutral size factor; motion_ carries the state from one frame to the next.
    return StepJiggle(transform(), axes, targetDistance, s, 1.0f, motion_);
}

void ZEL_JiggleBoneDiagnostic::onAfterFrame() {
    const Vector3 target =
        StepOwnBone({boneAxis, upDirection, &extraRotation},
                    {bStiffness, bMass, bDamping, bGravity, SquashAndStretch, sideStretch, frontStretch});
    // The step is already done, so the flag switches the rays and not the motion.
    if (!debugMode) return;
    // The rays are taken through the parent's axes, as the step sees the bone before its look-at.
    const engine::Quaternion axesRotation =
        transform().parent() ? transform().parent()->rotation() : engine::Quaternion::identity();
    auto& lines = engine::DebugLines::shared();
    const long frame = engine().time().frameCount();
    const Vector3 position = transform().position();
    // An axis of (0, 0, 1) and a distance of 2 give a ray 2 units long; with the default zero axis
    // it has no length.
    lines.drawRay(frame, position, axesRotation * (boneAxis * targetDistance), Color::blue());
    lines.drawRay(frame, position, axesRotation * upDirection, Color::green());
    lines.drawRay(frame, target, Vector3::up() * 0.2f, Color::yellow());
    lines.drawRay(frame, motion_.dynamicPosition, Vector3::up() * 0.2f, Color::red());
}

void ZELJiggleBone::onAfterFrame() {
    // The null pointer leaves out the extra rotation that the diagnostic class passes by address.
    StepOwnBone({boneAxis, {0, 1, 0}, nullptr},
                {bStiffness, bMass, bDamping, bGravity, SquashAndStretch, sideStretch, frontStretch});
}

} // namespace avatar
