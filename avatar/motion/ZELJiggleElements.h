#pragma once

#include "avatar/motion/JiggleElement.h"
#include "avatar/motion/ZELJiggleRegion.h"

#include <array>
#include <vector>

namespace avatar {

/// A region of several driven bones (breasts, buttocks): one element per found bone, rebuilt on
/// a new race, refreshed and re-seeded on the same race.
class ZELJiggleElements : public ZELJiggleRegion {
public:
    void InitializeBone(JiggleElement& jiggler);
    void UpdateJiggleBone(JiggleElement& jiggler);
    void MonitorJiggling(JiggleElement& jiggler);

    const std::vector<JiggleElement>& jigglers() const { return _jigglers; }

protected:
    virtual const std::array<const char*, 4>& RegionBones() const = 0;
    virtual const char* BoneType() const = 0;
    virtual const char* SizeDna() const = 0;
    /// Axes and extra rotation of a found bone, from the region table.
    virtual void SetAxes(JiggleElement& jiggler) const = 0;
    virtual JiggleSpringSettings Settings() const = 0;

    bool FindBones(engine::SkinnedMeshRenderer& renderer) override;
    bool Refresh() override;
    void Step() override;

    std::vector<JiggleElement> _jigglers;
    JiggleElement* _jiggler = nullptr;

private:
    bool IsRegionBone(const engine::Transform& bone) const;
    /// False when the avatar's DNA lacks the region's size value.
    bool sizeKnown_ = true;
};

} // namespace avatar
