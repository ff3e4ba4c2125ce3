#pragma once

#include "avatar/dna/HumanoidDNAConverterBehaviour.h"

namespace avatar {

/// Shapes male human avatars from the humanoid DNA.
class HumanMaleDNAConverterBehaviour : public HumanoidDNAConverterBehaviour {
public:
    HumanMaleDNAConverterBehaviour();

    /// The bone update: the table's operations on the skeleton, then height, radius and mass.
    static void UpdateZELMaleDNABones(ZELData& zelData, ZELSkeleton& skeleton);
};

} // namespace avatar
