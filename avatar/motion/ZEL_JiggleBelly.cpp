/*
 * Drives one belly bone as a damped spring. FindBones picks the bone and fixes its axes,
 * InitializeBone places the spring's moving point at the bone's target, and each Step then goes
 * through MonitorJiggling, which hands the bone, axes, settings and stored motion to StepJiggle.
 * Refresh only updates the size factor that StepJiggle receives.
 */
#include "avatar/motion/ZEL_JiggleBelly.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace avatar {

namespace {
const auto reg = engine::ComponentType<ZEL_JiggleBelly>("ZEL_JiggleBelly")
                     .field("_bellyStiffness", &ZEL_JiggleBelly::_bellyStiffness)
                     .field("_bellyMass", &ZEL_JiggleBelly::_bellyMass)
                     .field("_bellyDamping", &ZEL_JiggleBelly::_bellyDamping)
                     .field("_bellyGravity", &ZEL_JiggleBelly::_bellyGravity)
                     .field("_bellySquashAndStretch", &ZEL_JiggleBelly::_bellySquashAndStretch)
                     .field("_bellyFrontStretch", &ZEL_JiggleBelly::_bellyFrontStretch)
                     .field("_bellySideStretch", &ZEL_JiggleBelly::_bellySideStretch);
}

bool ZEL_JiggleBelly::FindBones(engine::SkinnedMeshRenderer& renderer) {
    // A later match replaces an earlier one; the size DNA is not read on this path.
    for (const auto& handle : renderer.bones) {
        engine::Transform* bone = handle.get();
        if (!bone || (bone->name() != "LowerBackBelly" && bone->name() != "BellyAdjust")) continue;
        _monitoredBone = bone;
        _boneAxis = {0, 0, 1};
        _upDirection = {-1, 0, 0};
        _extraRotation = {0, 0, -90};
        // Must follow the axis assignments, because the starting point is computed from _boneAxis.
        InitializeBone();
    }
    return static_cast<bool>(_monitoredBone);
}

// A belly DNA value of 0.5 gives a factor of 1.0, the same as the default. Without that DNA the
// previous factor stays in place.
bool ZEL_JiggleBelly::Refresh() {
    auto size = SizeFactor("belly");
    if (!size) return false;
    _anatomyScaleFactor = *size;
    return true;
}

void ZEL_JiggleBelly::InitializeBone() {
    if (engine::Transform* bone = _monitoredBone.get())
        motion_.dynamicPosition = JiggleTargetPoint(*bone, _boneAxis, _targetDistance);
}

void ZEL_JiggleBelly::MonitorJiggling() {
    // Marked initialised on the same-race path without a bone: nothing to drive.
    engine::Transform* bone = _monitoredBone.get();
    if (!bone) return;
    _targetPos = StepJiggle(*bone, {_boneAxis, _upDirection, &_extraRotation}, _targetDistance, settings(),
                            _anatomyScaleFactor, motion_);
}

// Side stretch comes before front stretch here, the reverse of the field order; swapping two
// floats would still compile.
JiggleSpringSettings ZEL_JiggleBelly::settings() const {
    return {_bellyStiffness,        _bellyMass,        _bellyDamping,     _bellyGravity,
            _bellySquashAndStretch, _bellySideStretch, _bellyFrontStretch};
}

// Copies the tunable values only, so the target keeps its own bone, axes and running motion.
void ZEL_JiggleBelly::CopySettings(const ZEL_JiggleBelly& from) {
    _bellyStiffness = from._bellyStiffness;
    _bellyMass = from._bellyMass;
    _bellyDamping = from._bellyDamping;
    _bellyGravity = from._bellyGravity;
    _bellySquashAndStretch = from._bellySquashAndStretch;
    _bellyFrontStretch = from._bellyFrontStretch;
    _bellySideStretch = from._bellySideStretch;
}

} // namespace avatar
