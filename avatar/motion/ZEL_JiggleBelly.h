#pragma once

#include "avatar/motion/ZELJiggleRegion.h"

namespace avatar {

/// Springy motion of the belly: drives the last "LowerBackBelly" or "BellyAdjust" bone of the
/// avatar's skinned mesh, scaled by the "belly" DNA from the first same-race rebuild on.
class ZEL_JiggleBelly : public ZELJiggleRegion {
public:
    float _bellyStiffness = 0.15f;
    float _bellyMass = 0.9f;
    float _bellyDamping = 0.15f;
    float _bellyGravity = 0.75f;
    bool _bellySquashAndStretch = true;
    float _bellyFrontStretch = 0.2f;
    float _bellySideStretch = 0.15f;

    void InitializeBone();
    void UpdateJiggleBone() { InitializeBone(); }
    void MonitorJiggling();
    void OnCharacterComplete(ZELData& zelData) { PutRegionOn(zelData, *this); }
    void CopySettings(const ZEL_JiggleBelly& from);

    engine::Transform* monitoredBone() const { return _monitoredBone.get(); }
    const JiggleMotion& motion() const { return motion_; }
    engine::Vector3 targetPos() const { return _targetPos; }

protected:
    bool FindBones(engine::SkinnedMeshRenderer& renderer) override;
    bool Refresh() override;
    void Step() override { MonitorJiggling(); }

private:
    JiggleSpringSettings settings() const;

    engine::Handle<engine::Transform> _monitoredBone;
    engine::Vector3 _boneAxis;
    engine::Vector3 _upDirection;
    engine::Vector3 _extraRotation;
    JiggleMotion motion_;
};

} // namespace avatar
