#pragma once

#include "avatar/dna/HumanoidDNAConverterBehaviour.h"

namespace avatar {

/// Shapes female human avatars from the humanoid DNA.
class HumanFemaleDNAConverterBehaviour : public HumanoidDNAConverterBehaviour {
public:
    HumanFemaleDNAConverterBehaviour();

    /// The bone update: the table's operations on the skeleton, then height, radius and mass.
    static void UpdateZELFemaleDNABones(ZELData& zelData, ZELSkeleton& skeleton);
    /// The written rows, which the male converter starts from.
    static std::span<const BoneRowSpec> Rows();
};

} // namespace avatar
