#pragma once

#include "avatar/motion/ZELJiggleElements.h"

namespace avatar {

/// Springy motion of the breasts: one element per breast bone of the skinned mesh, with the extra rotation of
/// the "Standard" or "q4z" skeleton, scaled by the "breastSize" DNA.
class ZEL_JiggleBreasts : public ZELJiggleElements {
public:
    float _breastStiffness = 0.15f;
    float _breastMass = 0.9f;
    float _breastDamping = 0.15f;
    float _breastGravity = 0.75f;
    bool _breastSquashAndStretch = true;
    float _breastFrontStretch = 0.2f;
    float _breastSideStretch = 0.15f;

    void OnCharacterComplete(ZELData& zelData) { PutRegionOn(zelData, *this); }
    void CopySettings(const ZEL_JiggleBreasts& from);

protected:
    const std::array<const char*, 4>& RegionBones() const override;
    const char* BoneType() const override { return "breast"; }
    const char* SizeDna() const override { return "breastSize"; }
    void SetAxes(JiggleElement& jiggler) const override;
    JiggleSpringSettings Settings() const override;
};

} // namespace avatar
