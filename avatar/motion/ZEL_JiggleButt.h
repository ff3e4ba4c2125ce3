#pragma once

#include "avatar/motion/ZELJiggleElements.h"

namespace avatar {

/// Springy motion of the buttocks: one element per gluteus bone, the gluteus bones turned by the gender's
/// extra rotation, scaled by the "gluteusSize" DNA.
class ZEL_JiggleButt : public ZELJiggleElements {
public:
    float _buttStiffness = 0.15f;
    float _buttMass = 0.9f;
    float _buttDamping = 0.15f;
    float _buttGravity = 0.75f;
    bool _buttSquashAndStretch = true;
    float _buttFrontStretch = 0.2f;
    float _buttSideStretch = 0.15f;
    std::string GetSkeleton(const std::string& name) override;
    const std::string& gender() const { return _gender; }

    void OnCharacterComplete(ZELData& zelData) { PutRegionOn(zelData, *this); }
    void CopySettings(const ZEL_JiggleButt& from);

protected:
    const std::array<const char*, 4>& RegionBones() const override;
    const char* BoneType() const override { return "butt"; }
    const char* SizeDna() const override { return "gluteusSize"; }
    void SetAxes(JiggleElement& jiggler) const override;
    JiggleSpringSettings Settings() const override;

private:
    std::string _gender = "female";
};

} // namespace avatar
