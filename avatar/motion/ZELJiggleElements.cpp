/*
 * Drives a jiggle region with several bones, each with its own spring state in a JiggleElement.
 * FindBones builds the list from the renderer's bones and Refresh reuses it; both bring settings,
 * size and dynamic point up to date through UpdateJiggleBone. Their result tells the base class
 * whether Step may run.
 */
#include "avatar/motion/ZELJiggleElements.h"

#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

namespace avatar {

bool ZELJiggleElements::IsRegionBone(const engine::Transform& bone) const {
    const auto& names = RegionBones();
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return bone.name() == n; });
}

bool ZELJiggleElements::FindBones(engine::SkinnedMeshRenderer& renderer) {
    _jigglers.clear();
    // Reset together with the list, since it points into it.
    _jiggler = nullptr;
    // The list is filled first so that the pointers to its elements stay valid.
    for (const auto& handle : renderer.bones) {
        engine::Transform* bone = handle.get();
        if (!bone || !IsRegionBone(*bone)) continue;
        JiggleElement& e = _jigglers.emplace_back();
        e.Bone = bone;
        e.BoneType = BoneType();
        SetAxes(e);
    }
    sizeKnown_ = true;
    for (JiggleElement& e : _jigglers) {
        _jiggler = &e;
        UpdateJiggleBone(e);
    }
    // On false, Init does not record the race, so the next avatar update searches again.
    return !_jigglers.empty() && sizeKnown_;
}

bool ZELJiggleElements::Refresh() {
    sizeKnown_ = true;
    for (JiggleElement& e : _jigglers)
        UpdateJiggleBone(e);
    return sizeKnown_;
}

void ZELJiggleElements::UpdateJiggleBone(JiggleElement& jiggler) {
    engine::Transform* bone = jiggler.Bone.get();
    if (!bone || !IsRegionBone(*bone)) return;
    jiggler.SetSettings(Settings());
    auto size = SizeFactor(SizeDna());
    if (!size) {
        // One missing size value holds back the whole region.
        sizeKnown_ = false;
        return;
    }
    // The factor is twice the DNA value, so 0.5 leaves the scale at 1.
    jiggler.AnatomyScaleFactor = *size;
    InitializeBone(jiggler);
}

void ZELJiggleElements::InitializeBone(JiggleElement& jiggler) {
    if (engine::Transform* bone = jiggler.Bone.get())
        jiggler.DynamicPosition = JiggleTargetPoint(*bone, jiggler.BoneAxis, _targetDistance);
}

void ZELJiggleElements::MonitorJiggling(JiggleElement& jiggler) {
    engine::Transform* bone = jiggler.Bone.get();
    if (!bone) return;
    // The order follows JiggleMotion, where acceleration comes before velocity, unlike in
    // JiggleElement.
    JiggleMotion m{jiggler.Force, jiggler.Acceleration, jiggler.Velocity, jiggler.DynamicPosition};
    _targetPos = StepJiggle(*bone, {jiggler.BoneAxis, jiggler.UpDirection, &jiggler.ExtraRotation},
                            _targetDistance, jiggler.Settings(), jiggler.AnatomyScaleFactor, m);
    jiggler.Force = m.force;
    jiggler.Acceleration = m.acceleration;
    jiggler.Velocity = m.velocity;
    jiggler.DynamicPosition = m.dynamicPosition;
}

void ZELJiggleElements::Step() {
    for (JiggleElement& e : _jigglers)
        MonitorJiggling(e);
}

} // namespace avatar
